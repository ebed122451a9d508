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

; Lists of paths are strings with "|" between the items (no Windows path holds a "|").
Var ListBuffer  ; the list a helper works on
Var ListItem    ; the item it takes, looks for or adds
Var ListFound   ; 1 when ListHas found the item
Var ListIndex
Var ListPiece
Var ListLength
Var ListPieceLength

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
Var KeyIndex
Var FromVersion
Var BelowVersion
Var Folders
Var Source
Var Target
Var Handle
Var Index
Var Value
Var ValueName  ; the registry value FindVersions reads
Var Scratch
Var OptionName    ; FindOption's option, e.g. "/PLUGINS64="
Var OptionLength
Var Word
Var InQuotes
Var Position

Var PageKeep     ; the page's radio button "into the folders above"
Var PageChoose   ; and "into folders I choose"
Var PageField64
Var PageField32

; ---------------------------------------------------------------------------------------------
; List helpers, for the installer and the uninstaller alike.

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
!insertmacro ListFunctions ""
!insertmacro ListFunctions "un."

; ---------------------------------------------------------------------------------------------
; Finding After Effects and choosing folders.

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

; Adds to $Found64 or $Found32 ($Source "64" or "32") the folder named by value $ValueName of every After
; Effects version from $FromVersion up to below $BelowVersion in the current registry view.
Function FindVersions
  StrCpy $KeyIndex 0
  ${Do}
    EnumRegKey $Target HKLM "${AE_KEY}" $KeyIndex
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    IntOp $KeyIndex $KeyIndex + 1
    ; The key names are versions such as "9.0", "10.5" or "24.0"; their whole part decides.
    ${If} $Target >= $FromVersion
    ${AndIf} $Target < $BelowVersion
      ReadRegStr $Folder HKLM "${AE_KEY}\$Target" $ValueName
      Call TrimFolder
      Call CheckWholePath
      ${If} $Folder != ""
      ${AndIfNot} ${Errors}
        ${If} $Source == 64
          !insertmacro ListAdd $Found64 $Folder
        ${Else}
          !insertmacro ListAdd $Found32 $Folder
        ${EndIf}
        ${If} ${Errors}
          MessageBox MB_OK|MB_ICONSTOP "Too many After Effects folders in the registry: install with /PLUGINS64= and /PLUGINS32= instead." /SD IDOK
          SetErrorLevel 2
          Quit
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${Loop}
FunctionEnd

Function FindHosts
  StrCpy $Found64 ""
  StrCpy $Found32 ""
  SetRegView 64
  StrCpy $Source 64
  StrCpy $ValueName "CommonPluginInstallPath"
  StrCpy $FromVersion ${FIRST_64BIT_VERSION}
  StrCpy $BelowVersion 100000
  Call FindVersions
  SetRegView 32
  StrCpy $Source 32
  StrCpy $ValueName "PluginInstallPath"
  StrCpy $FromVersion ${FIRST_VERSION}
  StrCpy $BelowVersion ${FIRST_64BIT_VERSION}
  Call FindVersions
  SetRegView default
  StrCpy $UsedCommon 0
  ${If} $Found64 == ""
    StrCpy $Found64 "${COMMON_FOLDER}"
    StrCpy $UsedCommon 1
  ${EndIf}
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

; $Value: the plan in words, for the page.
Function DescribePlan
  StrCpy $Value "${FILE64} (64-bit: After Effects CS5 and later, Premiere Pro):$\r$\n"
  StrCpy $Pending $Found64
  ${Do}
    !insertmacro ListTake $Pending $Target
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    StrCpy $Value "$Value    $Target\${PRODUCT}$\r$\n"
  ${Loop}
  ${If} $UsedCommon == 1
    StrCpy $Value "$Value    (no 64-bit After Effects found: the common folder, which Premiere Pro reads)$\r$\n"
  ${ElseIf} $Found64 == ""
    StrCpy $Value "$Value    not installed$\r$\n"
  ${EndIf}
  StrCpy $Value "$Value${FILE32} (32-bit: After Effects 7.0 to CS4):$\r$\n"
  StrCpy $Pending $Found32
  ${Do}
    !insertmacro ListTake $Pending $Target
    ${IfThen} $Target == "" ${|} ${ExitDo} ${|}
    StrCpy $Value "$Value    $Target\${PRODUCT}$\r$\n"
  ${Loop}
  ${If} $Found32 == ""
    StrCpy $Value "$Value    not installed (no After Effects 7.0 to CS4 was found)$\r$\n"
  ${EndIf}
FunctionEnd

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
