; What an install leaves and records, for the installer and the uninstaller alike: reading the record
; in the uninstall key, checking that its files can be written, taking away the folders it made.

!macro RecordFunctions UN
  ; Takes away every folder of $Folder's list that is empty, deepest first whatever the list's order:
  ; a folder that still holds something (a file someone else put there) stays.
  Function ${UN}RemoveEmptyFolders
    ${Do}
      StrCpy $Pending $Folder
      StrCpy $Removed 0  ; folders taken away in this pass
      ${Do}
        !insertmacro ListTake $Pending $Target
        ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
        ${If} ${FileExists} "$Target\*.*"
          RMDir $Target
          ${IfNot} ${FileExists} "$Target\*.*"
            IntOp $Removed $Removed + 1
          ${EndIf}
        ${EndIf}
      ${Loop}
    ${LoopWhile} $Removed > 0
  FunctionEnd

  ; The error flag when a file of $Folder's list is there but does not open for writing (a library
  ; the application has loaded, a read-only file); $Target is that file. The running program is left
  ; out: an uninstaller started in its own folder (_?=) cannot take itself away, and leaves itself.
  Function ${UN}CheckWritable
    StrCpy $Pending $Folder
    ClearErrors
    ${Do}
      !insertmacro ListTake $Pending $Target
      ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
      ${If} ${FileExists} $Target
      ${AndIf} $Target != $EXEPATH
        FileOpen $Handle $Target a
        ${If} ${Errors}  ; the test clears the flag: set it again for the caller
          SetErrors
          ${ExitDo}
        ${EndIf}
        FileClose $Handle
      ${EndIf}
    ${Loop}
  FunctionEnd

  ; What an install recorded in its uninstall key: $Installed the files, $OldFolders the folders.
  Function ${UN}ReadRecord
    StrCpy $Installed ""
    StrCpy $OldFolders ""
    StrCpy $Index 0
    ${Do}
      ReadRegStr $Value HKLM "${UNINSTALL_KEY}" "File$Index"
      ${IfThen} $Value == "" ${|} ${ExitDo} ${|}
      !insertmacro ListAdd $Installed $Value
      IntOp $Index $Index + 1
    ${Loop}
    StrCpy $Index 0
    ${Do}
      ReadRegStr $Value HKLM "${UNINSTALL_KEY}" "Folder$Index"
      ${IfThen} $Value == "" ${|} ${ExitDo} ${|}
      !insertmacro ListAdd $OldFolders $Value
      IntOp $Index $Index + 1
    ${Loop}
  FunctionEnd
!macroend
!insertmacro RecordFunctions ""
!insertmacro RecordFunctions "un."
