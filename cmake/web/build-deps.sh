#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's source packages, with Emscripten, into
# PREFIX (include/, lib/). Usage: build-deps.sh PREFIX. Only what the game links is built: Bullet's
# collision and dynamics with LinearMath (single precision, as Debian's default bullet.pc), Box2D,
# the SQLite amalgamation, SDL2 (video, events, audio; no threads), Dear ImGui with its SDL2 and
# OpenGL 3 back ends, stb_truetype and stb_image_write. Header-only libraries (nlohmann/json, fmt,
# GLM) are copied from the installed -dev packages so that the cross build never sees /usr/include.
# The package versions are the installed -dev packages' (scripts/web keys the cache on them).
set -euo pipefail
prefix=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$prefix/.work
rm -rf "$work" "$prefix/include" "$prefix/lib"
mkdir -p "$work/lists/partial" "$work/src" "$prefix/include" "$prefix/lib"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
flags="-O2"

# Source packages through a deb-src list of our own, not the system's.
cat > "$work/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
LIST
apt_opts=(-o "Dir::Etc::sourcelist=$work/sources.list" -o Dir::Etc::sourceparts=/nonexistent
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o APT::Sandbox::User=root)
mkdir -p "$work/cache/archives/partial"
apt-get "${apt_opts[@]}" update -qq
source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }
(cd "$work/src" && apt-get "${apt_opts[@]}" source -qq \
  "$(source_of libbullet-dev)" "$(source_of libbox2d-dev)" "$(source_of libsqlite3-dev)" \
  "$(source_of libsdl2-dev)" "$(source_of libimgui-dev)" >/dev/null)
src() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1; }

cmake_dep() {  # NAME SOURCE_DIR CMAKE_ARGS...
  local name=$1 dir=$2
  shift 2
  cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE=$toolchain \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$work/build-$name" -j "$jobs" >/dev/null
  cmake --install "$work/build-$name" >/dev/null
}

# Bullet: the three libraries the game links, nothing else.
cmake_dep bullet "$(src bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DBUILD_SOFTBODY=OFF
# Box2D without its testbed and tests.
cmake_dep box2d "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# SDL2: one thread, no dynamic loading; the browser provides video, input and audio.
cmake_dep sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_LOADSO=OFF -DSDL_TESTS=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_CCACHE=OFF

# SQLite: the amalgamation is generated natively (tclsh), then compiled for the browser. One thread.
# The page copies the store's files to IndexedDB after writes, so the write-ahead log is kept short:
# checkpointed every 16 pages and cut back to 64 KiB.
sq=$(src sqlite3)
mkdir -p "$work/build-sqlite"
(cd "$work/build-sqlite" && "$sq/configure" --disable-tcl >/dev/null && make -s sqlite3.c sqlite3.h >/dev/null)
emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -DSQLITE_DEFAULT_WAL_AUTOCHECKPOINT=16 -DSQLITE_DEFAULT_JOURNAL_SIZE_LIMIT=65536 \
  -c "$work/build-sqlite/sqlite3.c" -o "$work/build-sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
cp "$work/build-sqlite/sqlite3.h" "$work/build-sqlite/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
  cp "$work/build-sqlite/sqlite3.h" "$prefix/include/"

# Dear ImGui and its SDL2 + OpenGL 3 back ends (the desktop's overlay), as Debian ships them.
im=$(src imgui)
mkdir -p "$work/build-imgui" "$prefix/include/imgui/backends"
for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
  em++ $flags -std=c++17 -I"$im" -I"$prefix/include/SDL2" -c "$im/$f.cpp" -o "$work/build-imgui/$(basename $f).o"
done
emar rcs "$prefix/lib/libimgui.a" "$work/build-imgui"/*.o
cp "$im"/*.h "$prefix/include/imgui/"
cp "$im"/backends/imgui_impl_sdl.h "$im"/backends/imgui_impl_opengl3.h "$im"/backends/imgui_impl_opengl3_loader.h \
  "$prefix/include/imgui/backends/" 2>/dev/null || cp "$im"/backends/imgui_impl_sdl.h "$im"/backends/imgui_impl_opengl3.h "$prefix/include/imgui/backends/"

# stb: the two implementations the front end uses.
mkdir -p "$work/build-stb" "$prefix/include/stb"
cp /usr/include/stb/stb_truetype.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_image.h "$prefix/include/stb/"
printf '#define STB_TRUETYPE_IMPLEMENTATION\n#include "stb_truetype.h"\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n#define STB_IMAGE_IMPLEMENTATION\n#include "stb_image.h"\n' \
  > "$work/build-stb/stb.c"
emcc $flags -I"$prefix/include/stb" -c "$work/build-stb/stb.c" -o "$work/build-stb/stb.o"
emar rcs "$prefix/lib/libstb.a" "$work/build-stb/stb.o"

# Header-only libraries, copied as installed.
cp -r /usr/include/nlohmann /usr/include/fmt /usr/include/glm "$prefix/include/"

rm -rf "$work"
echo "build-deps: done"
