; Lists of paths as NSIS strings, with "|" between the items (no Windows path holds a "|"), for the
; installer and the uninstaller alike: take the first item, look for one, add one.

Var ListBuffer  ; the list a helper works on
Var ListItem    ; the item it takes, looks for or adds
Var ListFound   ; 1 when ListHas found the item
Var ListIndex
Var ListPiece
Var ListLength
Var ListPieceLength

!macro ListTake LIST ITEM
  StrCpy $ListBuffer ${LIST}
  !ifdef __UNINSTALL__
    Call un.ListTake
  !else
    Call ListTake
  !endif
  StrCpy ${LIST} $ListBuffer
  StrCpy ${ITEM} $ListItem
!macroend

!macro ListHas LIST ITEM
  StrCpy $ListBuffer ${LIST}
  StrCpy $ListItem ${ITEM}
  !ifdef __UNINSTALL__
    Call un.ListHas
  !else
    Call ListHas
  !endif
!macroend

; Adds ITEM unless the list has it (paths compare without regard to case); sets the error flag when
; the list would grow too long.
!macro ListAdd LIST ITEM
  !insertmacro ListHas ${LIST} ${ITEM}
  ClearErrors
  ${If} $ListFound == 0
    ${If} ${LIST} == ""
      StrCpy $ListBuffer ${ITEM}
    ${Else}
      StrCpy $ListBuffer "${LIST}|${ITEM}"
    ${EndIf}
    StrLen $ListLength $ListBuffer
    ${If} $ListLength > ${LIST_LIMIT}
      SetErrors
    ${Else}
      StrCpy ${LIST} $ListBuffer
    ${EndIf}
  ${EndIf}
!macroend

!macro ListFunctions UN
  ; Takes the first item off $ListBuffer into $ListItem ("" when the list is empty).
  Function ${UN}ListTake
    StrCpy $ListIndex 0
    ${Do}
      StrCpy $ListPiece $ListBuffer 1 $ListIndex
      ${IfThen} $ListPiece == "" ${|} ${ExitDo} ${|}
      ${IfThen} $ListPiece == "|" ${|} ${ExitDo} ${|}
      IntOp $ListIndex $ListIndex + 1
    ${Loop}
    StrCpy $ListItem $ListBuffer $ListIndex
    IntOp $ListIndex $ListIndex + 1
    StrCpy $ListBuffer $ListBuffer "" $ListIndex
  FunctionEnd

  ; $ListFound: 1 when $ListBuffer holds $ListItem, else 0.
  Function ${UN}ListHas
    StrCpy $ListFound 0
    StrCpy $ListBuffer "|$ListBuffer|"
    StrCpy $ListItem "|$ListItem|"
    StrLen $ListLength $ListItem
    StrCpy $ListIndex 0
    ${Do}
      StrCpy $ListPiece $ListBuffer $ListLength $ListIndex
      StrLen $ListPieceLength $ListPiece
      ${IfThen} $ListPieceLength < $ListLength ${|} ${ExitDo} ${|}
      ${If} $ListPiece == $ListItem
        StrCpy $ListFound 1
        ${ExitDo}
      ${EndIf}
      IntOp $ListIndex $ListIndex + 1
    ${Loop}
  FunctionEnd

!macroend
!insertmacro ListFunctions ""
!insertmacro ListFunctions "un."
