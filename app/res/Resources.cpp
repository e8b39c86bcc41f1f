// The program's resource table, registered with its module during static initialisation.
// File resources are the bytes of real .bmp, .ico and manifest files embedded by the build.
#include <array>
#include <cstddef>

#include "app/res/EmbeddedFiles.h"
#include "app/res/Templates.h"
#include "app/res/VersionInfo.h"
#include "app/res/resource.h"
#include "platform/api/Resource.h"

namespace {

const std::array<ResourceEntry, 6> kResources = {{
    {RT_GROUP_ICON, IDR_MAINFRAME, g_bingoIco, g_bingoIco_size},
    {RT_BITMAP, IDB_BACKGROUND, g_backgroundBmp, g_backgroundBmp_size},
    {RT_DIALOG, IDD_BINGO_DIALOG, &g_bingoDialogTemplate, sizeof(DialogTemplate)},
    {RT_DIALOG, IDD_ANNOUNCE, &g_announceDialogTemplate, sizeof(DialogTemplate)},
    {RT_VERSION, VS_VERSION_INFO, g_versionInfo, g_versionInfoSize},
    {RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID, g_bingoManifest, g_bingoManifest_size},
}};

const ResourceRegistration kRegistration {kResources};

}  // namespace
