// The program's resource table, registered with its module during static initialisation.
// File resources are the bytes of real .bmp, .ico and manifest files embedded by the build.
#include <array>
#include <cstddef>

#include "app/res/Templates.h"
#include "app/res/VersionInfo.h"
#include "app/res/resource.h"
#include "platform/api/Resource.h"

extern const unsigned char g_backgroundBmp[];
extern const std::size_t g_backgroundBmp_size;
extern const unsigned char g_bingoIco[];
extern const std::size_t g_bingoIco_size;
extern const unsigned char g_bingoManifest[];
extern const std::size_t g_bingoManifest_size;

namespace {

const std::array<ResourceEntry, 6> kResources = {{
    {RT_GROUP_ICON, IDR_MAINFRAME, g_bingoIco, g_bingoIco_size},
    {RT_BITMAP, IDB_BACKGROUND, g_backgroundBmp, g_backgroundBmp_size},
    {RT_DIALOG, IDD_BINGO_DIALOG, &g_bingoDialogTemplate, sizeof(DialogTemplate)},
    {RT_DIALOG, IDD_ANNOUNCE, &g_announceDialogTemplate, sizeof(DialogTemplate)},
    {RT_VERSION, VS_VERSION_INFO, g_versionInfo, g_versionInfoSize},
    {RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID, g_bingoManifest, g_bingoManifest_size},
}};

const ResourceRegistration kRegistration{kResources};

}  // namespace
