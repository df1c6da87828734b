# Every system library the project links, found once here so modules only name the targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

macro(qv_pkg name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  add_library(Deps::${name} ALIAS PkgConfig::${name})
endmacro()

qv_pkg(glib "glib-2.0>=2.74")
qv_pkg(gio "gio-2.0")
qv_pkg(curl libcurl)
qv_pkg(openssl openssl)
qv_pkg(sqlite sqlite3)
qv_pkg(zlib zlib)
qv_pkg(icu "icu-uc;icu-i18n")
qv_pkg(qrencode libqrencode)
qv_pkg(plist "libplist-2.0")
qv_pkg(cairo cairo)
qv_pkg(pango "pangocairo;pangoft2")
qv_pkg(pixbuf "gdk-pixbuf-2.0")
qv_pkg(png libpng)
qv_pkg(gtk "gtk+-3.0")
qv_pkg(webkit "webkit2gtk-4.1")

find_package(nlohmann_json 3.10 REQUIRED)
add_library(Deps::json ALIAS nlohmann_json::nlohmann_json)

# The loopback HTTP server of the tests and of the sandbox server. Debian builds cpp-httplib as a
# library with OpenSSL, zlib and Brotli switched on; its header must be compiled with the same
# switches (pkg-config gives them) or the classes would not match the library's.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
pkg_check_modules(qv_httplib_library REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
add_library(qv_httplib INTERFACE)
target_include_directories(qv_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_link_libraries(qv_httplib INTERFACE PkgConfig::qv_httplib_library Deps::openssl)
add_library(Deps::httplib ALIAS qv_httplib)

# The simulator and the benchmarks stand on the test support modules, which are built on
# GoogleTest: it is needed with or without the test programs.
find_package(GTest REQUIRED)
if(QV_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
