; The Windows installer of Drenchwick (tools/make-windows.sh runs makensis).
; A 64-bit installer for the player alone: no administrator's rights, the game
; in the player's own programs folder, a Start menu folder with two entries
; (the second plays without sound), and an uninstaller listed in the player's
; Apps that removes what this installed and the game's Log.txt.
; makensis defines: VERSION, STAGE (the folder to install, as the zip holds
; it), ICON, OUTFILE, and FILES and REMOVALS (made from STAGE's listing).
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Drenchwick"

Name "Drenchwick"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Drenchwick"
RequestExecutionLevel user
ShowInstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Drenchwick"
  SetShellVarContext current
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Drenchwick"
  CreateShortcut "$SMPROGRAMS\Drenchwick\Drenchwick.lnk" "$INSTDIR\Drenchwick.exe" "" \
    "$INSTDIR\Drenchwick.exe" 0
  CreateShortcut "$SMPROGRAMS\Drenchwick\Drenchwick (no sound).lnk" "$INSTDIR\Drenchwick.exe" \
    "--silent" "$INSTDIR\Drenchwick.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Drenchwick"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "the Drenchwick team"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Drenchwick.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; The game writes its log beside itself.
  Delete "$INSTDIR\game\Log.txt"
  !include "${REMOVALS}"
  Delete "$SMPROGRAMS\Drenchwick\Drenchwick.lnk"
  Delete "$SMPROGRAMS\Drenchwick\Drenchwick (no sound).lnk"
  RMDir "$SMPROGRAMS\Drenchwick"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
