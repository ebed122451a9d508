; A stand-in for an application that has a plug-in loaded: holds the file named on its command line
; open, sharing it for reading only, until the file "hold" beside this program goes away. It makes the
; file "ready" beside itself once it holds the file.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUTFILE}"
!include LogicLib.nsh
!include FileFunc.nsh

!define GENERIC_READ 0x80000000
!define FILE_SHARE_READ 1
!define OPEN_EXISTING 3

Section
  ${GetParameters} $1
  ; The command line quotes a path with spaces.
  StrCpy $0 $1 1
  ${If} $0 == '"'
    StrCpy $1 $1 -1 1
  ${EndIf}
  System::Call 'kernel32::CreateFileW(w r1, i ${GENERIC_READ}, i ${FILE_SHARE_READ}, p 0, i ${OPEN_EXISTING}, i 0, p 0) p .r4'
  ${If} $4 = -1
    SetErrorLevel 1
    Quit
  ${EndIf}
  FileOpen $5 "$EXEDIR\ready" w
  FileClose $5
  ${DoWhile} ${FileExists} "$EXEDIR\hold"
    Sleep 100
  ${Loop}
  System::Call 'kernel32::CloseHandle(p r4)'
SectionEnd
