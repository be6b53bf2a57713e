# Every outside library is wrapped once here as an imported target, from its Debian package.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
# Large PNGs read row by row, reduced to the size they are drawn as they are read.
find_package(PNG REQUIRED)
find_package(OpenSSL REQUIRED)

pkg_check_modules(LQ_MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(LQ_ZBAR REQUIRED IMPORTED_TARGET zbar)
# Test-only: QR pictures for the code-reading tests and benchmarks.
pkg_check_modules(LQ_QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
pkg_check_modules(LQ_PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo cairo)
pkg_check_modules(LQ_EGL REQUIRED IMPORTED_TARGET egl glesv1_cm)
pkg_check_modules(LQ_EXPAT REQUIRED IMPORTED_TARGET expat)
# The web view's SVG pictures, drawn on cairo.
pkg_check_modules(LQ_RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(LQ_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# Deflate at a few times zlib's speed: the PNGs written for speed (the try-on's pictures).
pkg_check_modules(LQ_DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# The desktop host's window, mouse and keyboard.
pkg_check_modules(LQ_SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_library(LQ_GIF_LIBRARY gif REQUIRED)
# The web view's HTML and CSS engine (and the HTML parser it links).
find_path(LQ_LITEHTML_INCLUDE litehtml/litehtml.h REQUIRED)
find_library(LQ_LITEHTML_LIBRARY litehtml REQUIRED)
find_library(LQ_GUMBO_LIBRARY gumbo REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/LitehtmlPin.cmake)
find_path(LQ_GEOGRAPHICLIB_INCLUDE GeographicLib/Geodesic.hpp REQUIRED)
find_library(LQ_GEOGRAPHICLIB_LIBRARY GeographicLib REQUIRED)

add_library(lq::minizip ALIAS PkgConfig::LQ_MINIZIP)
add_library(lq::zbar ALIAS PkgConfig::LQ_ZBAR)
add_library(lq::qrencode ALIAS PkgConfig::LQ_QRENCODE)
add_library(lq::pangocairo ALIAS PkgConfig::LQ_PANGOCAIRO)
add_library(lq::gles ALIAS PkgConfig::LQ_EGL)
add_library(lq::expat ALIAS PkgConfig::LQ_EXPAT)
add_library(lq::rsvg ALIAS PkgConfig::LQ_RSVG)
add_library(lq::httplib ALIAS PkgConfig::LQ_HTTPLIB)
add_library(lq::deflate ALIAS PkgConfig::LQ_DEFLATE)
add_library(lq::sdl2 ALIAS PkgConfig::LQ_SDL2)
add_library(lq::gif UNKNOWN IMPORTED)
set_target_properties(lq::gif PROPERTIES IMPORTED_LOCATION ${LQ_GIF_LIBRARY})
add_library(lq::litehtml UNKNOWN IMPORTED)
set_target_properties(lq::litehtml PROPERTIES
  IMPORTED_LOCATION ${LQ_LITEHTML_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${LQ_LITEHTML_INCLUDE}
  INTERFACE_LINK_LIBRARIES ${LQ_GUMBO_LIBRARY})
add_library(lq::geographiclib UNKNOWN IMPORTED)
set_target_properties(lq::geographiclib PROPERTIES
  IMPORTED_LOCATION ${LQ_GEOGRAPHICLIB_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${LQ_GEOGRAPHICLIB_INCLUDE})

# OpenCV: only the modules we use (Debian ships them without a CMake package of their own).
find_path(LQ_OPENCV_INCLUDE opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
foreach(mod core imgproc imgcodecs videoio video)
  find_library(LQ_OPENCV_${mod} opencv_${mod} REQUIRED)
  add_library(lq::opencv_${mod} UNKNOWN IMPORTED)
  set_target_properties(lq::opencv_${mod} PROPERTIES
    IMPORTED_LOCATION ${LQ_OPENCV_${mod}}
    INTERFACE_INCLUDE_DIRECTORIES ${LQ_OPENCV_INCLUDE})
endforeach()
add_library(lq::opencv INTERFACE IMPORTED)
target_link_libraries(lq::opencv INTERFACE
  lq::opencv_core lq::opencv_imgproc lq::opencv_imgcodecs lq::opencv_videoio lq::opencv_video)
