# Checks that every #include line keeps the layers' arrows pointing down:
#   cmake -DROOT=<source tree> -P CheckLayers.cmake
# Prints each include that breaks a rule, with its file and line, and fails when there is one.
# The layers and their rules are ARCHITECTURE.md's; a rule is
#   <folder, from the root>|<regular expression an include line of that folder must not match>|<why>
# and a folder's files are its sources and headers at any depth.

set(system_libraries "<(SDL[^>]*|ft2build\\.h|freetype/[^>]*|fontconfig/[^>]*|pixman[^>]*|png\\.h|pngconf\\.h|X11/[^>]*)>")
set(rules
  "app|${system_libraries}|nothing above platform/ includes a system library's header"
  "ui|${system_libraries}|nothing above platform/ includes a system library's header"
  "skin|${system_libraries}|nothing above platform/ includes a system library's header"
  "logic|${system_libraries}|nothing above platform/ includes a system library's header"
  "logic|\"(app|ui|skin)/|logic/ uses the runtime only"
  "logic|\"platform/(graphics|window|framework|display|sdl|headless|entry)/|logic/ uses the runtime only"
  "logic|\"platform/api/(Gdi|User|DialogTemplate|Resource)\\.h\"|logic/ uses the runtime only"
  "platform/api|${system_libraries}|the public surface includes no system library's header"
  "platform|\"(app|ui|skin|logic)/|the platform includes nothing of the program above it"
  "platform/runtime|\"platform/(graphics|window|framework|display|sdl|headless|entry)/|the runtime is the bottom layer"
  "platform/graphics|\"platform/(window|framework|sdl|headless|entry)/|the graphics layer includes neither the window system nor a backend"
  "platform/display|\"platform/(window|framework|sdl|headless|entry)/|the backend interface depends on nothing above it"
  "platform/sdl|\"platform/(window|framework|headless|entry)/|a backend includes neither the framework nor the window system"
  "platform/headless|\"platform/(window|framework|sdl|entry)/|a backend includes neither the framework nor the window system"
  "platform/window|\"platform/(framework|sdl|headless|entry)/|the window system knows backends only through platform/display/"
  "platform/framework|\"platform/(sdl|headless|entry)/|the framework knows no backend and no entry"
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
