; The Windows installer of the 64-bit plug-ins, made by makensis from the
; Windows build (Installer.cmake beside this file passes every define below).
;
; It puts the VST 3 bundle into Common Files\VST3, the CLAP file into Common
; Files\CLAP and the VST 2.4 DLL into a folder the user picks; the uninstaller
; and the licences of the fonts compiled into the plug-ins go into the install
; folder, and Apps lists the product. The registry keeps each folder and the
; outermost folder the installer created for it, so that an update finds the
; VST 2.4 folder again and the uninstaller removes what it put and only the
; folders it made.
;
;   setup.exe /S [/VST2DIR=<folder>] [/D=<install folder>]   (/D last, unquoted)
;   Uninstall.exe /S
;
; Defines: PRODUCT, VERSION, PUBLISHER, OUT_FILE, PAYLOAD (the folder the
; files come from), VST3_BUNDLE, VST2_FILE, CLAP_FILE (names in PAYLOAD),
; LICENCES (the folder of the licences), LICENCE_LIST (an include defining
; the macro ForEachLicence).

!macro RequireDefine name
  !ifndef ${name}
    !error "makensis needs -D${name}=..."
  !endif
!macroend
!insertmacro RequireDefine PRODUCT
!insertmacro RequireDefine VERSION
!insertmacro RequireDefine PUBLISHER
!insertmacro RequireDefine OUT_FILE
!insertmacro RequireDefine PAYLOAD
!insertmacro RequireDefine VST3_BUNDLE
!insertmacro RequireDefine VST2_FILE
!insertmacro RequireDefine CLAP_FILE
!insertmacro RequireDefine LICENCES
!insertmacro RequireDefine LICENCE_LIST

; A 64-bit installer: Windows starts it only where the plug-ins can run, and it
; sees the 64-bit Program Files and registry without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!define PRODUCT_KEY "Software\${PUBLISHER}\${PRODUCT}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define UNINSTALLER "Uninstall.exe"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}"
InstallDirRegKey HKLM "${PRODUCT_KEY}" "InstallFolder"
BrandingText "${PUBLISHER} ${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include "${LICENCE_LIST}"

Var Vst2Dir

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Setup will install ${PRODUCT} ${VERSION}, a five-band split monitor, as VST 3, VST 2.4 and CLAP plug-ins for 64-bit hosts.$\r$\n$\r$\nClose your audio applications before you continue, so that Setup can replace plug-ins they have loaded.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_HEADER_TEXT "VST 2.4 Plug-in Folder"
!define MUI_PAGE_HEADER_SUBTEXT "Choose where the VST 2.4 plug-in goes."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The VST 3 and CLAP plug-ins go into their standard folders in $COMMONFILES64. Setup installs the VST 2.4 plug-in ${VST2_FILE} into the folder below: choose the folder your host scans for VST 2.4 plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST 2.4 plug-in folder"
!define MUI_DIRECTORYPAGE_VARIABLE $Vst2Dir
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "${PRODUCT} will be removed from the VST 3, CLAP and VST 2.4 plug-in folders and from the folder below. Your settings and presets stay."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; What each destination holds, installed and removed by name (also from a
; folder that an update leaves). The bundle is the plug-in's own folder and
; goes whole.
!macro InstallLicence name unused
  File "${LICENCES}\${name}"
!macroend
!macro RemoveLicence name folder
  Delete "${folder}\${name}"
!macroend
!macro RemoveInstallFiles folder
  !insertmacro ForEachLicence RemoveLicence "${folder}"
  Delete "${folder}\${UNINSTALLER}"
!macroend
!macro RemoveVst3Files folder
  RMDir /r "${folder}\${VST3_BUNDLE}"
!macroend
!macro RemoveClapFiles folder
  Delete "${folder}\${CLAP_FILE}"
!macroend
!macro RemoveVst2Files folder
  Delete "${folder}\${VST2_FILE}"
!macroend

; Functions for both the installer and the uninstaller (prefix "" or "un.").
!macro FolderFunctions un
  ; Removes the folder and its parents while they are empty, up to but not
  ; including the kept folder (the one that was there before the install).
  ; Stack: folder, kept folder (top).
  Function ${un}RemoveCreatedFolders
    Exch $R1
    Exch
    Exch $R0
    ${If} $R1 != ""
      ${Do}
        ${If} $R0 == $R1
        ${OrIf} $R0 == ""
          ${Break}
        ${EndIf}
        ClearErrors
        RMDir $R0
        ${If} ${Errors}
          ${Break}
        ${EndIf}
        ${GetParent} $R0 $R0
      ${Loop}
    ${EndIf}
    Pop $R0
    Pop $R1
  FunctionEnd
!macroend
!insertmacro FolderFunctions ""
!insertmacro FolderFunctions "un."

; The kept folder to record for a destination of the given kind: the earlier
; install's while the folder stays the same, else the innermost folder that
; exists now. Stack: kind, folder (top); returns the kept folder.
Function KeptFolder
  Exch $R1
  Exch
  Exch $R0
  Push $R2
  ReadRegStr $R2 HKLM "${PRODUCT_KEY}" "$R0Folder"
  ${If} $R2 == $R1
    ReadRegStr $R2 HKLM "${PRODUCT_KEY}" "$R0Kept"
  ${Else}
    StrCpy $R2 ""
  ${EndIf}
  ${If} $R2 == ""
    StrCpy $R2 $R1
    ${DoUntil} ${FileExists} "$R2\*.*"
      ${GetParent} $R2 $R2
      ${If} $R2 == ""
        ${Break}
      ${EndIf}
    ${Loop}
  ${EndIf}
  StrCpy $R0 $R2
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd

; Records a destination's folder and kept folder for updates and removal.
!macro RecordFolder kind folder
  Push "${kind}"
  Push "${folder}"
  Call KeptFolder
  Pop $0
  WriteRegStr HKLM "${PRODUCT_KEY}" "${kind}Folder" "${folder}"
  WriteRegStr HKLM "${PRODUCT_KEY}" "${kind}Kept" $0
!macroend

; An update that moves a destination clears the earlier folder.
!macro LeaveOldFolder kind folder
  ReadRegStr $0 HKLM "${PRODUCT_KEY}" "${kind}Folder"
  ${If} $0 != ""
  ${AndIf} $0 != "${folder}"
    !insertmacro Remove${kind}Files $0
    ReadRegStr $1 HKLM "${PRODUCT_KEY}" "${kind}Kept"
    Push $0
    Push $1
    Call RemoveCreatedFolders
  ${EndIf}
!macroend

Function .onInit
  SetRegView 64
  ; The folder of an earlier install, else a common one; /VST2DIR= overrides
  ; both, written /VST2DIR="C:\My Plugins" or "/VST2DIR=C:\My Plugins".
  ReadRegStr $Vst2Dir HKLM "${PRODUCT_KEY}" "Vst2Folder"
  ${If} $Vst2Dir == ""
    StrCpy $Vst2Dir "$PROGRAMFILES64\VSTPlugins"
  ${EndIf}
  ${GetParameters} $0
  ${WordReplace} $0 '"' '' '+' $0
  ClearErrors
  ${GetOptions} $0 "/VST2DIR=" $1
  ${IfNot} ${Errors}
    ${GetRoot} $1 $2
    ${If} $2 == ""
      MessageBox MB_ICONSTOP "/VST2DIR= needs a full path, such as C:\VSTPlugins." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    ; A final backslash names the same folder.
    StrCpy $2 $1 1 -1
    StrLen $3 $1
    ${If} $2 == "\"
    ${AndIf} $3 > 3
      StrCpy $1 $1 -1
    ${EndIf}
    StrCpy $Vst2Dir $1
  ${EndIf}
FunctionEnd

Section "-Plug-ins" SecPlugins
  SetRegView 64
  !insertmacro LeaveOldFolder Install "$INSTDIR"
  !insertmacro LeaveOldFolder Vst2 "$Vst2Dir"
  ; Before anything is created, so that the kept folders are what was there.
  !insertmacro RecordFolder Install "$INSTDIR"
  !insertmacro RecordFolder Vst3 "$COMMONFILES64\VST3"
  !insertmacro RecordFolder Clap "$COMMONFILES64\CLAP"
  !insertmacro RecordFolder Vst2 "$Vst2Dir"

  ; A bundle left by an older version may hold files this one has not.
  !insertmacro RemoveVst3Files "$COMMONFILES64\VST3"
  SetOutPath "$COMMONFILES64\VST3"
  File /r "${PAYLOAD}\${VST3_BUNDLE}"
  SetOutPath "$COMMONFILES64\CLAP"
  File "${PAYLOAD}\${CLAP_FILE}"
  SetOutPath $Vst2Dir
  File "${PAYLOAD}\${VST2_FILE}"
  SetOutPath $INSTDIR
  !insertmacro ForEachLicence InstallLicence ""
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  SectionGetSize ${SecPlugins} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; Removes every file the installer put, then the folders it created once they
; are empty; the user's data folder is the plug-ins' own and stays.
!macro UninstallDestination kind
  ReadRegStr $0 HKLM "${PRODUCT_KEY}" "${kind}Folder"
  ${If} $0 != ""
    !insertmacro Remove${kind}Files $0
    ReadRegStr $1 HKLM "${PRODUCT_KEY}" "${kind}Kept"
    Push $0
    Push $1
    Call un.RemoveCreatedFolders
  ${EndIf}
!macroend

Section "Uninstall"
  SetRegView 64
  !insertmacro UninstallDestination Vst3
  !insertmacro UninstallDestination Clap
  !insertmacro UninstallDestination Vst2
  !insertmacro UninstallDestination Install
  DeleteRegKey HKLM "${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${PUBLISHER}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
