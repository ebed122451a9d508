; The page that shows where the files go and lets the user choose other folders.

Var PageKeep     ; the page's radio button "into the folders above"
Var PageChoose   ; and "into folders I choose"
Var PageField64
Var PageField32

Function FoldersPage
  nsDialogs::Create 1018
  Pop $Handle
  ${IfThen} $Handle == error ${|} Abort ${|}
  ${NSD_CreateLabel} 0 0 100% 10u "The plug-ins go into these folders:"
  Pop $Handle
  Call DescribePlan
  ${NSD_CreateMLText} 0 10u 100% 46u $Value
  Pop $Handle
  SendMessage $Handle ${EM_SETREADONLY} 1 0
  ${NSD_CreateFirstRadioButton} 0 60u 100% 10u "&Into the folders above"
  Pop $PageKeep
  ${NSD_CreateAdditionalRadioButton} 0 72u 100% 10u "Into &folders I choose (an empty one leaves that file out):"
  Pop $PageChoose
  ${NSD_CreateLabel} 4% 88u 10% 10u "64-bit:"
  Pop $Handle
  ${NSD_CreateDirRequest} 14% 86u 66% 12u ""
  Pop $PageField64
  ${NSD_CreateBrowseButton} 82% 86u 18% 12u "Browse..."
  Pop $Handle
  nsDialogs::SetUserData $Handle $PageField64
  ${NSD_OnClick} $Handle BrowseFolder
  ${NSD_CreateLabel} 4% 104u 10% 10u "32-bit:"
  Pop $Handle
  ${NSD_CreateDirRequest} 14% 102u 66% 12u ""
  Pop $PageField32
  ${NSD_CreateBrowseButton} 82% 102u 18% 12u "Browse..."
  Pop $Handle
  nsDialogs::SetUserData $Handle $PageField32
  ${NSD_OnClick} $Handle BrowseFolder
  ${NSD_CreateLabel} 4% 118u 96% 10u "Each copy goes into a subfolder ${PRODUCT} of the folder chosen."
  Pop $Handle
  ${NSD_Check} $PageKeep
  nsDialogs::Show
FunctionEnd

Function BrowseFolder
  Pop $Handle
  nsDialogs::GetUserData $Handle
  Pop $Handle
  ${NSD_GetText} $Handle $Folder
  nsDialogs::SelectFolderDialog "A plug-ins folder" $Folder
  Pop $Folder
  ${If} $Folder != error
    ${NSD_SetText} $Handle $Folder
  ${EndIf}
FunctionEnd

Function FoldersPageLeave
  StrCpy $Plan64 $Found64
  StrCpy $Plan32 $Found32
  ${NSD_GetState} $PageChoose $Handle
  ${If} $Handle == ${BST_CHECKED}
    ${NSD_GetText} $PageField64 $Folder
    ${NSD_GetText} $PageField32 $Target
    ${If} "$Folder$Target" == ""
      MessageBox MB_OK|MB_ICONEXCLAMATION "Choose a folder for at least one of the two plug-ins."
      Abort
    ${EndIf}
    ; TakeChosen ends the installer on a bad path; check here first so the page can stay.
    ${ForEach} $Index 64 32 - 32
      ${If} $Index == 64
        ${NSD_GetText} $PageField64 $Folder
      ${Else}
        ${NSD_GetText} $PageField32 $Folder
      ${EndIf}
      Call TrimFolder
      Call CheckWholePath
      ${If} ${Errors}
        MessageBox MB_OK|MB_ICONEXCLAMATION "The folder for the $Index-bit plug-in must be a whole path, such as C:\Plug-ins."
        Abort
      ${EndIf}
      ${If} $Index == 64
        Call TakeChosen64
      ${Else}
        Call TakeChosen32
      ${EndIf}
    ${Next}
  ${EndIf}
FunctionEnd
