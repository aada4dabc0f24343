#ifndef PLATFORM_FOLDERS_H
#define PLATFORM_FOLDERS_H

#include <string>

// Well-known folders. Every function returns empty text when the folder cannot be determined.
//
// The installation folder is the value of KESTRELLE_INSTALL_DIRECTORY when that holds an
// absolute path, else the parent of the folder that holds the running program (for
// getApplicationContainerPath) or the platform library (for the System... folders). The
// sub-folder functions give empty text, never a root-relative path, without an installation
// folder.

std::wstring getApplicationContainerPath();
std::wstring getSystemModulesPath();
std::wstring getSystemPlugInsPath();
std::wstring getSystemTemplatesPath();
std::wstring getSystemCataloguesPath();
std::wstring getSystemResourcePath();

std::wstring getCommonProgramFilesPath();
// The user's application-data folder: $XDG_CONFIG_HOME, by default ~/.config.
std::wstring getDocumentsFolderPath();
std::wstring getUserSupportFolderPath();
std::wstring getCommonSupportFolderPath();
// The user's folder for files that can be made again: $XDG_CACHE_HOME, by default ~/.cache.
std::wstring getUserCacheFolderPath();
// $TMP, then $TMPDIR, then /tmp.
std::wstring getTemporaryFolderPath();

#endif
