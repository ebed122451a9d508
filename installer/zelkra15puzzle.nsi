; The Windows installer of the two plug-in libraries. It puts each file where After Effects and
; Premiere Pro look for plug-ins, records every file and folder it makes, and registers an uninstaller
; in Programs and Features that takes exactly those away again.
;
; makensis is given:
;   VERSION    the product version, e.g. 1.0.0
;   PLUGIN64   Zelkra15puzzle_CS5.aex, the 64-bit library (After Effects CS5 and later, Premiere Pro)
;   PLUGIN32   Zelkra15puzzle.aex, the 32-bit library (After Effects 7.0 to CS4)
;   README     the text shown first and installed beside the uninstaller
;   OUTFILE    the installer to write
;
; Where the files go. Every version of After Effects names its folders in the registry under
; HKLM\SOFTWARE\Adobe\After Effects\<version>: CommonPluginInstallPath, the common folder that
; Premiere Pro reads as well, and PluginInstallPath, After Effects' own folder. The 64-bit file goes
; into the common folder of every 64-bit version (CS5, 10.0, and later, in the registry's 64-bit view),
; once per distinct folder; the 32-bit file into the own folder of every 32-bit version (7.0 to CS4,
; 9.0, in the 32-bit view), because it registers with After Effects' own services, which Premiere Pro
; does not offer. With no 64-bit version found, the 64-bit file goes into the documented common
; folder, [Program Files]\Adobe\Common\Plug-ins\7.0\MediaCore. Each copy goes into a subfolder
; Zelkra15puzzle: the host scans subfolders, except those whose names end in parentheses or start
; with "~", and follows no shortcuts, so none are made.
;
; Command line: /S installs with no questions. /PLUGINS64=FOLDER and /PLUGINS32=FOLDER put the files
; there instead of the folders found (a file without its option is then left out); /D=FOLDER, last,
; is the folder of the uninstaller and the read-me (by default [Program Files]\Zelkra15puzzle). Any
; other option ends the installer before anything changes.
;
; All or nothing. Before anything changes, every file that will be replaced or removed must open for
; writing (a library the application has loaded does not). Then every new file is written beside its
; place under a temporary name; only when all are written do they take their places. A failure on the
; way takes away what this run wrote, shows one message and ends with exit code 2.

; The default target, a 32-bit program: it runs on 32-bit Windows as well, where After Effects CS4 and
; older live.
Unicode true
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true

!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh
!include WinMessages.nsh

!define PRODUCT "Zelkra15puzzle"
!define PUBLISHER "Dorvanelo"
!define FILE64 "Zelkra15puzzle_CS5.aex"
!define FILE32 "Zelkra15puzzle.aex"
!define AE_KEY "SOFTWARE\Adobe\After Effects"
!define UNINSTALL_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define FIRST_64BIT_VERSION 10  ; CS5
!define FIRST_VERSION 7         ; 7.0, the first with smart rendering, which the 32-bit file needs
!define COMMON_FOLDER "$PROGRAMFILES64\Adobe\Common\Plug-ins\7.0\MediaCore"
!define STAGED ".zelkra-new"    ; the temporary name's ending of a file being installed
; NSIS strings hold 1024 characters; a list longer than this is refused rather than cut short.
!define LIST_LIMIT 1000

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
ShowInstDetails show
ShowUninstDetails show

; The project states no copyright or licence terms, so the version information names none.
!pragma warning disable 9100
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"

Var Found64      ; the folders found in the registry for the 64-bit file
Var Found32      ; and for the 32-bit file
Var UsedCommon   ; 1 when no 64-bit After Effects was found and Found64 is the common folder
Var Plan64       ; the folders the 64-bit file goes into this run (each gets our subfolder)
Var Plan32
Var Staged       ; the files written under their temporary names
Var Created      ; the folders this run made
Var Replaced     ; files of an earlier install that this one takes away or replaces
Var OldFolders   ; the folders an earlier install made
Var Installed    ; the files in place, as recorded for the uninstaller
Var Failure      ; the message of a failed run
Var Folder       ; arguments and scratch of the install functions
Var Parent
Var Pending    ; the items of a list still to visit
Var Removed
Var Folders
Var Source
Var Target
Var Handle
Var Index
Var Value
Var Scratch

!include "${__FILEDIR__}/lists.nsh"
!include "${__FILEDIR__}/record.nsh"
!include "${__FILEDIR__}/command_line.nsh"
!include "${__FILEDIR__}/hosts.nsh"
!include "${__FILEDIR__}/folders_page.nsh"

; ---------------------------------------------------------------------------------------------
; Where the files go: the registry, then the command line.

Function .onInit
  SetShellVarContext all
  Call FindHosts
  StrCpy $Plan64 ""
  StrCpy $Plan32 ""
  Call ReadOptions
  StrCpy $Plan64 $Found64
  StrCpy $Plan32 $Found32
FunctionEnd

; ---------------------------------------------------------------------------------------------
; Pages: the read-me, where the files go, the install.

PageEx license
  LicenseText "What this installs" "Next >"
  LicenseData "${README}"
PageExEnd
Page custom FoldersPage FoldersPageLeave
Page instfiles

; ---------------------------------------------------------------------------------------------
; Installing.

; Ends a failed run: takes away what it wrote and made, shows $Failure, exits with code 2.
Function Fail
  StrCpy $Pending $Staged
  ${Do}
    !insertmacro ListTake $Pending $Target
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    Delete $Target
  ${Loop}
  StrCpy $Folder $Created
  Call RemoveEmptyFolders
  DetailPrint $Failure
  MessageBox MB_OK|MB_ICONSTOP "$Failure$\r$\n$\r$\nNothing was installed or changed." /SD IDOK
  SetErrorLevel 2
  Quit
FunctionEnd

; Makes $Folder and every missing folder above it, recording each in $Created.
Function MakeFolder
  StrCpy $Pending ""  ; the missing folders, the topmost first
  StrCpy $Parent $Folder
  ${DoUntil} ${FileExists} "$Parent\*.*"
    ${If} $Pending == ""
      StrCpy $Pending $Parent
    ${Else}
      StrCpy $Pending "$Parent|$Pending"
    ${EndIf}
    StrCpy $Value $Parent
    ${GetParent} $Value $Parent
    ${If} $Parent == ""
      StrCpy $Failure "The folder $Folder cannot be made: its drive or share is not there."
      Call Fail
    ${EndIf}
  ${Loop}
  ${Do}
    !insertmacro ListTake $Pending $Target
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    ClearErrors
    CreateDirectory $Target
    ${IfNot} ${FileExists} "$Target\*.*"
      StrCpy $Failure "The folder $Target cannot be made (no permission, or a file of that name is in the way)."
      Call Fail
    ${EndIf}
    !insertmacro ListAdd $Created $Target
    ${If} ${Errors}
      StrCpy $Failure "Too many folders to make."
      Call Fail
    ${EndIf}
  ${Loop}
FunctionEnd

; Records $Target + STAGED as written, after checking the folder takes a new file there.
Function BeginStaging
  !insertmacro ListAdd $Staged "$Target${STAGED}"
  ${If} ${Errors}
    StrCpy $Failure "Too many files to install."
    Call Fail
  ${EndIf}
  ClearErrors
  FileOpen $Handle "$Target${STAGED}" w
  ${If} ${Errors}
    StrCpy $Failure "The folder of $Target cannot be written."
    Call Fail
  ${EndIf}
  FileClose $Handle
FunctionEnd

Function CheckStaged
  ${If} ${Errors}
    StrCpy $Failure "$Target could not be written completely."
    Call Fail
  ${EndIf}
FunctionEnd

; Writes the file of $Source ("64" or "32") into the subfolder of every folder of $Folder's list.
Function StagePlugins
  StrCpy $Folders $Folder
  ${Do}
    !insertmacro ListTake $Folders $Folder
    ${IfThen} $Folder == "" ${|} ${ExitDo} ${|}
    StrCpy $Folder "$Folder\${PRODUCT}"
    Call MakeFolder
    ${If} $Source == 64
      StrCpy $Target "$Folder\${FILE64}"
      Call BeginStaging
      ClearErrors
      File "/oname=$Target${STAGED}" "${PLUGIN64}"
    ${Else}
      StrCpy $Target "$Folder\${FILE32}"
      Call BeginStaging
      ClearErrors
      File "/oname=$Target${STAGED}" "${PLUGIN32}"
    ${EndIf}
    Call CheckStaged
  ${Loop}
FunctionEnd

Section "Zelkra15puzzle"
  SetOverwrite on
  ${If} $UsedCommon == 1
    DetailPrint "No 64-bit After Effects was found: ${FILE64} goes into the common plug-ins folder, which Premiere Pro reads too."
  ${EndIf}
  ${If} "$Plan64$Plan32" == ""
    StrCpy $Failure "There is nothing to install: no folder for either plug-in."
    Call Fail
  ${EndIf}

  ; An earlier install: its files are taken away or replaced, its folders kept where still used.
  Call ReadRecord
  StrCpy $Replaced $Installed
  StrCpy $Installed ""

  ; Nothing changes unless every file to be replaced or taken away can be written.
  StrCpy $Folder $Replaced
  Call CheckWritable
  ${If} ${Errors}
    StrCpy $Failure "$Target is in use or cannot be written: close After Effects and Premiere Pro, then run the installer again."
    Call Fail
  ${EndIf}
  StrCpy $Folder "$INSTDIR\uninstall.exe|$INSTDIR\README.txt"
  StrCpy $Failure ""
  StrCpy $Pending $Plan64
  ${Do}
    !insertmacro ListTake $Pending $Target
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    !insertmacro ListAdd $Folder "$Target\${PRODUCT}\${FILE64}"
    ${IfThen} ${Errors} ${|} StrCpy $Failure "Too many folders to install into." ${|}
  ${Loop}
  StrCpy $Pending $Plan32
  ${Do}
    !insertmacro ListTake $Pending $Target
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    !insertmacro ListAdd $Folder "$Target\${PRODUCT}\${FILE32}"
    ${IfThen} ${Errors} ${|} StrCpy $Failure "Too many folders to install into." ${|}
  ${Loop}
  ${IfThen} $Failure != "" ${|} Call Fail ${|}
  Call CheckWritable
  ${If} ${Errors}
    StrCpy $Failure "$Target is in use or cannot be written: close After Effects and Premiere Pro, then run the installer again."
    Call Fail
  ${EndIf}

  ; Every new file under its temporary name.
  StrCpy $Staged ""
  StrCpy $Created ""
  StrCpy $Folder $Plan64
  StrCpy $Source 64
  Call StagePlugins
  StrCpy $Folder $Plan32
  StrCpy $Source 32
  Call StagePlugins
  StrCpy $Folder $INSTDIR
  Call MakeFolder
  StrCpy $Target "$INSTDIR\README.txt"
  Call BeginStaging
  ClearErrors
  File "/oname=$Target${STAGED}" "${README}"
  Call CheckStaged
  StrCpy $Target "$INSTDIR\uninstall.exe"
  Call BeginStaging
  ClearErrors
  WriteUninstaller "$Target${STAGED}"
  Call CheckStaged
  ClearErrors
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  ${If} ${Errors}
    StrCpy $Failure "The uninstaller cannot be registered: run the installer as an administrator."
    Call Fail
  ${EndIf}

  ; All written: the earlier files go, the new ones take their places.
  StrCpy $Pending $Replaced
  ${Do}
    !insertmacro ListTake $Pending $Target
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    Delete $Target
  ${Loop}
  StrCpy $Pending $Staged
  ${Do}
    !insertmacro ListTake $Pending $Source
    ${IfThen} $Source == "" ${|} ${ExitDo} ${|}
    StrLen $Index "${STAGED}"
    IntOp $Index 0 - $Index
    StrCpy $Target $Source $Index
    ClearErrors
    Delete $Target
    Rename $Source $Target
    ${If} ${Errors}
      ; Only when the file was taken between the check and here. The new file goes; an old one that
      ; stayed remains recorded, so that the uninstaller or the next install still finds it.
      Delete $Source
      ${If} ${FileExists} $Target
        !insertmacro ListAdd $Installed $Target
      ${EndIf}
      DetailPrint "$Target could not be replaced."
      MessageBox MB_OK|MB_ICONSTOP "$Target could not be replaced: close After Effects and Premiere Pro, then run the installer again." /SD IDOK
      SetErrorLevel 2
    ${Else}
      DetailPrint "Installed $Target"
      !insertmacro ListAdd $Installed $Target
    ${EndIf}
  ${Loop}
  StrCpy $Staged ""

  ; Folders an earlier install made stay recorded while they are used; empty ones go.
  StrCpy $Folder $OldFolders
  Call RemoveEmptyFolders
  StrCpy $Pending $OldFolders
  ${Do}
    !insertmacro ListTake $Pending $Target
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    ${If} ${FileExists} "$Target\*.*"
      !insertmacro ListAdd $Created $Target
    ${EndIf}
  ${Loop}

  ; The record the uninstaller works from, in Programs and Features.
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  StrCpy $Index 0
  StrCpy $Pending $Installed
  ${Do}
    !insertmacro ListTake $Pending $Target
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "File$Index" $Target
    IntOp $Index $Index + 1
  ${Loop}
  StrCpy $Index 0
  StrCpy $Pending $Created
  ${Do}
    !insertmacro ListTake $Pending $Target
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Folder$Index" $Target
    IntOp $Index $Index + 1
  ${Loop}
SectionEnd

; ---------------------------------------------------------------------------------------------
; Uninstalling: exactly the files and folders of the record, nothing else.

UninstPage uninstConfirm
UninstPage instfiles

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  Call un.ReadRecord
  ${If} $Installed == ""
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is not installed here: its record in the registry is missing." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  StrCpy $Folder $Installed
  Call un.CheckWritable
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "$Target is in use or cannot be written: close After Effects and Premiere Pro, then uninstall again.$\r$\n$\r$\nNothing was removed." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  StrCpy $Pending $Installed
  ${Do}
    !insertmacro ListTake $Pending $Target
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    DetailPrint "Removing $Target"
    Delete $Target
  ${Loop}
  StrCpy $Folder $OldFolders
  Call un.RemoveEmptyFolders
  ; A file that stayed (taken between the check and here) keeps the record, for another try.
  StrCpy $Pending $Installed
  ${Do}
    !insertmacro ListTake $Pending $Target
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    ${If} ${FileExists} $Target
    ${AndIf} $Target != $EXEPATH
      MessageBox MB_OK|MB_ICONSTOP "$Target could not be removed: close After Effects and Premiere Pro, then uninstall again." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Loop}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
