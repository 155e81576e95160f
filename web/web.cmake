# The browser build (emscripten): included by CMakeLists.txt when the toolchain is emscripten's.
# The libraries come from the prefix that scripts/web-setup builds (CMAKE_PREFIX_PATH); the
# program is runner.js + runner.wasm + runner.data (the assets, preloaded into the in-memory
# file system at /assets) beside the page in web/.

# The game reports bad scene data by exceptions; the browser build catches them too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The toolchain's libc++ has coroutines only as the TS (engine/base/Coroutine.h picks it); its
# clang warns on every use of the TS.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The SDL libraries come as static builds only; give them the names the desktop uses.
foreach(lib SDL2_image SDL2_mixer SDL2_ttf)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# SDL_mixer's package finds libvorbisfile alone; it needs libvorbis and libogg after it.
if(TARGET vorbisfile::vorbisfile)
  find_library(RUNNER_WEB_VORBIS vorbis REQUIRED)
  find_library(RUNNER_WEB_OGG ogg REQUIRED)
  set_property(TARGET vorbisfile::vorbisfile APPEND PROPERTY
    INTERFACE_LINK_LIBRARIES ${RUNNER_WEB_VORBIS} ${RUNNER_WEB_OGG})
endif()

function(runner_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set(web ${CMAKE_CURRENT_SOURCE_DIR}/web)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=2
    -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1
    # SDL's audio back end calls these from its JavaScript (the ports build adds them the same
    # way); the first resumes the browser's audio at the first touch, click or key.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json
    -lidbfs.js
    --pre-js ${web}/pre.js
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file *.aseprite")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js)
endfunction()
