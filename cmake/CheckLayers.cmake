# Checks that every #include line keeps the layers' arrows pointing down:
#   cmake -DROOT=<source tree> -P CheckLayers.cmake
# Prints each include that breaks a rule, with its file and line, and fails when there is one.
# The layers and their rules are ARCHITECTURE.md's; a rule is
#   <folder, from the root>|<regular expression an include line of that folder must not match>|<why>
# and a folder's files are its sources and headers at any depth.

# The system libraries by what they are for: drawing (the graphics layer's own), the desktop
# (the SDL backend's, Wayland's included; graphics reads BMP files with SDL's reader) and accessibility
# (the bridge's).
set(drawing_libraries "ft2build\\.h|freetype/[^>]*|fontconfig/[^>]*|pixman[^>]*|png\\.h|pngconf\\.h")
set(desktop_libraries "SDL[^>]*|X11/[^>]*|wayland-[^>]*")
set(access_libraries "atk/[^>]*|atk-bridge\\.h|glib[^>]*|gio/[^>]*|dbus/[^>]*")
set(system_libraries "<(${drawing_libraries}|${desktop_libraries}|${access_libraries})>")
# What the program above the platform (app/ with its resources, ui/, skin/; logic/ sees less) may
# see of it: the public surface, the framework and the runtime.
set(platform_inside "\"platform/(graphics|window|display|sdl|headless|entry|a11y)/")
set(program_only "the program sees the platform only through platform/api/, framework/ and runtime/")
set(rules
  "app|${system_libraries}|nothing above platform/ includes a system library's header"
  "ui|${system_libraries}|nothing above platform/ includes a system library's header"
  "skin|${system_libraries}|nothing above platform/ includes a system library's header"
  "logic|${system_libraries}|nothing above platform/ includes a system library's header"
  "app|${platform_inside}|${program_only}"
  "ui|${platform_inside}|${program_only}"
  "skin|${platform_inside}|${program_only}"
  # app/res/ is a layer of its own, below ui/: the windows name its IDs, never the application.
  "ui|\"app/[^/\"]*\"|the windows look down on the resources (app/res/), never up at the application"
  "skin|\"(app|ui)/|the skin knows nothing of the program's windows, application or resources"
  "app/res|\"(app/[^/\"]*\"|ui/|skin/|logic/)|the resources are data below the program's windows: they include none of its folders"
  "logic|\"(app|ui|skin)/|logic/ uses the runtime only"
  "logic|\"platform/(graphics|window|framework|display|sdl|headless|entry|a11y)/|logic/ uses the runtime only"
  "logic|\"platform/api/(Gdi|User|DialogTemplate|Resource)\\.h\"|logic/ uses the runtime only"
  "platform/api|${system_libraries}|the public surface includes no system library's header"
  "platform|\"(app|ui|skin|logic)/|the platform includes nothing of the program above it"
  "platform/runtime|\"platform/(graphics|window|framework|display|sdl|headless|entry|a11y)/|the runtime is the bottom layer"
  "platform/runtime|${system_libraries}|the runtime needs the C and C++ libraries only"
  "platform/graphics|\"platform/(window|framework|sdl|headless|entry|a11y)/|the graphics layer includes neither the window system nor a backend"
  "platform/graphics|<(X11/[^>]*|wayland-[^>]*|${access_libraries})>|the graphics layer draws; the desktop and the screen reader are elsewhere"
  "platform/display|\"platform/(window|framework|sdl|headless|entry|a11y)/|the backend interface depends on nothing above it"
  "platform/display|${system_libraries}|the backend interface is plain C++"
  "platform/sdl|\"platform/(window|framework|headless|entry|a11y)/|a backend includes neither the framework nor the window system"
  "platform/sdl|<(${access_libraries})>|the screen reader's libraries are the bridge's alone"
  "platform/headless|\"platform/(window|framework|sdl|entry|a11y)/|a backend includes neither the framework nor the window system"
  "platform/headless|<(${desktop_libraries}|${access_libraries})>|the headless backend needs no desktop"
  "platform/window|\"platform/(framework|sdl|headless|entry|a11y)/|the window system knows backends only through platform/display/, and the bridge only through its stream of changes"
  "platform/window|<(${desktop_libraries}|${access_libraries})>|the window system knows no desktop library"
  "platform/framework|\"platform/(sdl|headless|entry|a11y)/|the framework knows no backend, no entry and no bridge"
  "platform/framework|<(${desktop_libraries}|${access_libraries})>|the framework knows no desktop library"
  "platform/a11y|\"platform/(framework|sdl|headless|entry)/|the bridge reads the window system and waits through the display interface"
  "platform/a11y|<(${drawing_libraries}|X11/[^>]*|wayland-[^>]*)>|the bridge draws nothing"
)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayers.cmake")
endif()

set(broken 0)
foreach(rule IN LISTS rules)
  # The pattern itself may hold "|": it is everything between the first field and the last.
  string(REGEX REPLACE "^([^|]*)\\|.*$" "\\1" folder "${rule}")
  string(REGEX REPLACE "^[^|]*\\|(.*)\\|[^|]*$" "\\1" forbidden "${rule}")
  string(REGEX REPLACE "^.*\\|([^|]*)$" "\\1" reason "${rule}")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}"
    "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
  foreach(file IN LISTS files)
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "${forbidden}")
        message("${file}: ${line}\n    ${reason}")
        math(EXPR broken "${broken} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include line(s) break the layers")
endif()
message(STATUS "layers: every include points down")
