# The Windows build: the shared layers that compile for Windows, the Windows backend
# (platform/windows/) and its tests, which CTest runs under Wine.
# Included by the top-level CMakeLists.txt when the toolchain targets Windows.

# The portable libraries come from Debian's source packages (scripts/build-windows.sh
# fetches them), zlib from libz-mingw-w64-dev.
set(GLOWDOCK_PUGIXML_SOURCE "" CACHE PATH "pugixml source folder (Windows builds)")
set(GLOWDOCK_SPNG_SOURCE "" CACHE PATH "libspng source folder (Windows builds)")
foreach(_check "GLOWDOCK_PUGIXML_SOURCE;src/pugixml.cpp" "GLOWDOCK_SPNG_SOURCE;spng/spng.c")
  list(GET _check 0 _var)
  list(GET _check 1 _file)
  if(NOT EXISTS "${${_var}}/${_file}")
    message(FATAL_ERROR "${_var}: no ${_file} in '${${_var}}' (scripts/build-windows.sh fetches it)")
  endif()
endforeach()
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

add_library(glowdock_pugixml STATIC ${GLOWDOCK_PUGIXML_SOURCE}/src/pugixml.cpp)
target_include_directories(glowdock_pugixml SYSTEM PUBLIC ${GLOWDOCK_PUGIXML_SOURCE}/src)
target_compile_options(glowdock_pugixml PRIVATE -w)

add_library(glowdock_spng STATIC ${GLOWDOCK_SPNG_SOURCE}/spng/spng.c)
target_include_directories(glowdock_spng SYSTEM PUBLIC ${GLOWDOCK_SPNG_SOURCE}/spng)
target_compile_definitions(glowdock_spng PUBLIC SPNG_STATIC)
target_compile_options(glowdock_spng PRIVATE -w)
target_link_libraries(glowdock_spng PUBLIC ZLIB::ZLIB)

# One static library per layer, of the layer's .cpp files less those named in EXCLUDE
# (shared files that do not build for Windows yet).
function(glowdock_windows_layer name dir)
  cmake_parse_arguments(PARSE_ARGV 2 _arg "" "" "EXCLUDE;DEPENDS")
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(_x ${_arg_EXCLUDE})
    list(REMOVE_ITEM _src ${CMAKE_SOURCE_DIR}/${dir}/${_x})
  endforeach()
  add_library(glowdock_${name} STATIC ${_src})
  target_include_directories(glowdock_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(glowdock_${name} PUBLIC ${_arg_DEPENDS})
endfunction()

glowdock_windows_layer(platform platform DEPENDS glowdock_platform_windows glowdock_pugixml)
glowdock_windows_layer(platform_windows platform/windows DEPENDS glowdock_platform)
target_compile_definitions(glowdock_platform_windows PUBLIC
  UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0A00)
target_link_libraries(glowdock_platform_windows PRIVATE gdiplus shell32 ole32 uuid)
glowdock_windows_layer(forms forms DEPENDS glowdock_platform)
glowdock_windows_layer(settings settings DEPENDS glowdock_forms glowdock_platform)
glowdock_windows_layer(monitors monitors DEPENDS glowdock_settings glowdock_platform)
glowdock_windows_layer(imaging imaging DEPENDS glowdock_platform)
glowdock_windows_layer(svg themes/svg DEPENDS glowdock_platform)
glowdock_windows_layer(themes themes DEPENDS glowdock_svg glowdock_imaging glowdock_settings glowdock_monitors glowdock_platform)
glowdock_windows_layer(toolkit toolkit DEPENDS glowdock_forms glowdock_imaging glowdock_monitors glowdock_platform)
glowdock_windows_layer(ui ui/settings DEPENDS glowdock_toolkit glowdock_themes glowdock_settings)
# No program yet: app/main.cpp waits for the Windows main loop and tray host.
glowdock_windows_layer(app app EXCLUDE main.cpp DEPENDS
  glowdock_ui glowdock_toolkit glowdock_themes glowdock_monitors glowdock_settings glowdock_imaging glowdock_forms glowdock_platform)

enable_testing()
add_subdirectory(tests/windows)
