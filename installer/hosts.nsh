; Finding After Effects in the registry, and the resulting plan in words for the folders page.

Var KeyIndex
Var FromVersion
Var BelowVersion
Var ValueName  ; the registry value FindVersions reads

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
