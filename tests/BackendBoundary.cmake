# Fails when a source outside a backend folder (platform/<backend>/) reaches the system
# directly: a header of a backend-only library, a POSIX or Linux header, an ELF section or a
# compiler extension. Everything else reaches the system through the platform/ interfaces.
# Run as: cmake -DSOURCE_DIR=<checkout> -P BackendBoundary.cmake
cmake_minimum_required(VERSION 3.20)
set(_layers app ui toolkit themes imaging settings monitors forms platform resources tools)
set(_backends linux windows)
set(_globs "")
foreach(_l ${_layers})
  foreach(_ext h hpp cpp cc inc)
    list(APPEND _globs ${SOURCE_DIR}/${_l}/*.${_ext})
  endforeach()
endforeach()
file(GLOB_RECURSE _files ${_globs})
foreach(_b ${_backends})
  list(FILTER _files EXCLUDE REGEX "^${SOURCE_DIR}/platform/${_b}/")
endforeach()

# Portable libraries, compiled for every backend: shared code may use them (through one
# small adapter each).
set(_portable "pugixml\\.hpp|spng\\.h|zlib\\.h")
# Libraries of one backend only.
set(_backend_only "xcb/|X11/|xkbcommon/|glib|gio/|gobject/|cairo|pango/|librsvg/|gdk-pixbuf/|fontconfig/|png\\.h|windows\\.h|winuser\\.h|shellapi\\.h|gdiplus|dwmapi\\.h")
# POSIX and Linux system headers.
set(_posix "unistd\\.h|fcntl\\.h|sys/|signal\\.h|csignal|dlfcn\\.h|pthread\\.h|dirent\\.h|poll\\.h|pwd\\.h|grp\\.h|spawn\\.h|termios\\.h|syslog\\.h|libgen\\.h|sched\\.h|semaphore\\.h|netinet/|arpa/|linux/|elf\\.h|link\\.h|execinfo\\.h|wordexp\\.h|fnmatch\\.h|glob\\.h")
# ELF sections and compiler extensions; platform/Compiler.h maps the few the code needs
# to portable macros (and may spell the extensions, never a section).
set(_extensions "__attribute__|\\[\\[gnu::|\\[\\[clang::|__declspec|__asm|asm[ \t]*\\(|#[ \t]*pragma[ \t]+(GCC|clang)|__builtin_")
# Types and calls of the backend-only libraries, named without their headers.
set(_backend_names "(^|[^A-Za-z0-9_])(cairo_[a-z]|xcb_[a-z]|pango_[a-z]|Pango[A-Z]|Rsvg[A-Z]|rsvg_[a-z]|GError|GVariant|GDBus[A-Z]|GMainLoop|GSource|gboolean|gpointer|FcConfig|FcPattern|HWND|HICON|HBITMAP)")
set(_sections "\\.preinit_array|\\.init_array|\\.fini_array|section[ \t]*\\(")

set(_bad "")
function(_refuse _f _regex _what)
  file(STRINGS ${_f} _hits REGEX "${_regex}")
  foreach(_h ${_hits})
    file(RELATIVE_PATH _rel ${SOURCE_DIR} ${_f})
    string(STRIP "${_h}" _h)
    list(APPEND _bad "${_rel}: ${_what}: ${_h}")
  endforeach()
  set(_bad "${_bad}" PARENT_SCOPE)
endfunction()
foreach(_f ${_files})
  _refuse(${_f} "^[ \t]*#[ \t]*include[ \t]*<(${_backend_only})" "backend-only library")
  _refuse(${_f} "^[ \t]*#[ \t]*include[ \t]*<(${_posix})" "POSIX or Linux header")
  _refuse(${_f} "${_backend_names}" "backend-only type or call")
  _refuse(${_f} "${_sections}" "ELF section")
  if(NOT _f STREQUAL "${SOURCE_DIR}/platform/Compiler.h")
    _refuse(${_f} "${_extensions}" "compiler extension (use platform/Compiler.h)")
  endif()
endforeach()
if(_bad)
  list(JOIN _bad "\n  " _msg)
  message(FATAL_ERROR "System access outside platform/<backend>/:\n  ${_msg}")
endif()
list(LENGTH _files _n)
string(REPLACE "\\" "" _portable_names "${_portable}")
message(STATUS "${_n} sources outside platform/<backend>/ reach the system only through platform/ "
               "(portable libraries allowed: ${_portable_names})")
