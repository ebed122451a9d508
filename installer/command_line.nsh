; The command line: its words, the options /PLUGINS64=, /PLUGINS32= and a quoted /D=, the refusal of
; any other, and the checks of a folder given there or on the folders page.

Var OptionName    ; FindOption's option, e.g. "/PLUGINS64="
Var OptionLength
Var Word
Var InQuotes
Var Position

; $Folder without trailing backslashes.
Function TrimFolder
  ${Do}
    StrCpy $Scratch $Folder 1 -1
    ${IfThen} $Scratch != "\" ${|} ${ExitDo} ${|}
    StrCpy $Folder $Folder -1
  ${Loop}
FunctionEnd

; The error flag unless $Folder is a whole path: a drive letter and colon, or a network share.
Function CheckWholePath
  ClearErrors
  StrCpy $Scratch $Folder 2 1
  ${If} $Scratch == ":\"
  ${OrIf} $Folder == ""
    Return
  ${EndIf}
  StrCpy $Scratch $Folder 2
  ${IfThen} $Scratch == "\\" ${|} Return ${|}
  SetErrors
FunctionEnd


; The next word of the command line $Pending from $Position on, in $Word ("" at the end). Quotes
; group a word and are dropped, so /PLUGINS64="C:\My Plug-ins" and "/PLUGINS64=C:\My Plug-ins" (as
; PowerShell passes it) are the same word.
Function NextWord
  StrCpy $Word ""
  StrCpy $InQuotes 0
  ${Do}
    StrCpy $Scratch $Pending 1 $Position
    ${If} $Scratch != " "
    ${AndIf} $Scratch != "$\t"
      ${ExitDo}
    ${EndIf}
    IntOp $Position $Position + 1
  ${Loop}
  ${Do}
    StrCpy $Scratch $Pending 1 $Position
    ${IfThen} $Scratch == "" ${|} ${ExitDo} ${|}
    ${If} $InQuotes == 0
      ${If} $Scratch == " "
      ${OrIf} $Scratch == "$\t"
        ${ExitDo}
      ${EndIf}
    ${EndIf}
    IntOp $Position $Position + 1
    ${If} $Scratch == '"'
      IntOp $InQuotes 1 - $InQuotes
    ${Else}
      StrCpy $Word "$Word$Scratch"
    ${EndIf}
  ${Loop}
FunctionEnd

; $Folder: the rest of the first word of the command line that starts with $OptionName (compared
; without regard to case); the error flag when no word does.
Function FindOption
  ${GetParameters} $Pending
  StrLen $OptionLength $OptionName
  StrCpy $Position 0
  ${Do}
    Call NextWord
    ${IfThen} $Word == "" ${|} ${ExitDo} ${|}
    StrCpy $Folder $Word $OptionLength
    ${If} $Folder == $OptionName
      StrCpy $Folder $Word "" $OptionLength
      ClearErrors
      Return
    ${EndIf}
  ${Loop}
  StrCpy $Folder ""
  SetErrors
FunctionEnd

; Ends the installer on a word of the command line it does not know (a mistyped option would
; otherwise install into the folders found and report success). /D=, last, takes the rest.
Function CheckOptions
  ${GetParameters} $Pending
  StrCpy $Position 0
  ${Do}
    Call NextWord
    ${IfThen} $Word == "" ${|} ${ExitDo} ${|}
    StrCpy $Scratch $Word 3
    ${IfThen} $Scratch == "/D=" ${|} ${ExitDo} ${|}
    StrCpy $Scratch $Word 11
    ${If} $Word != "/S"
    ${AndIf} $Word != "/NCRC"
    ${AndIf} $Scratch != "/PLUGINS64="
    ${AndIf} $Scratch != "/PLUGINS32="
      MessageBox MB_OK|MB_ICONSTOP "Unknown option $Word: the options are /S, /PLUGINS64=FOLDER, /PLUGINS32=FOLDER and, last, /D=FOLDER." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Loop}
FunctionEnd

; /PLUGINS64= and /PLUGINS32= on the command line replace the folders found.
Function ReadOptions
  Call CheckOptions
  ; NSIS itself takes /D= only unquoted; quoted, as PowerShell passes a folder with a space, it is
  ; taken here (unquoted, the word found here is the start of the folder NSIS took).
  StrCpy $OptionName "/D="
  Call FindOption
  ${IfNot} ${Errors}
    StrLen $OptionLength $Folder
    StrCpy $Scratch $INSTDIR $OptionLength
    ${If} $Scratch != $Folder
      Call TrimFolder
      Call CheckWholePath
      ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "The folder of /D= must be a whole path, such as C:\Zelkra15puzzle: $\"$Folder$\"" /SD IDOK
        SetErrorLevel 2
        Quit
      ${EndIf}
      StrCpy $INSTDIR $Folder
    ${EndIf}
  ${EndIf}
  StrCpy $Source 0  ; 1 when either option is given
  StrCpy $OptionName "/PLUGINS64="
  Call FindOption
  ${IfNot} ${Errors}
    StrCpy $Source 1
    Call TakeChosen64
  ${EndIf}
  StrCpy $OptionName "/PLUGINS32="
  Call FindOption
  ${IfNot} ${Errors}
    StrCpy $Source 1
    Call TakeChosen32
  ${EndIf}
  ${If} $Source == 1
    StrCpy $Found64 $Plan64
    StrCpy $Found32 $Plan32
    StrCpy $UsedCommon 0
  ${EndIf}
FunctionEnd

; $Folder, chosen by the user, as the one folder of the 64-bit or the 32-bit file ("" leaves it out).
!macro TakeChosen PLAN BITS
  Function TakeChosen${BITS}
    Call TrimFolder
    Call CheckWholePath
    ${If} ${Errors}
      MessageBox MB_OK|MB_ICONSTOP "The folder for the ${BITS}-bit plug-in must be a whole path, such as C:\Plug-ins: $\"$Folder$\"" /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    StrCpy ${PLAN} $Folder
  FunctionEnd
!macroend
!insertmacro TakeChosen $Plan64 64
!insertmacro TakeChosen $Plan32 32
