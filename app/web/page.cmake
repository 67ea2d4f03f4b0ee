# A browser build's folder, everything a static web server needs and nothing else: index.html
# and its pads.js beside voltaris.js and voltaris.wasm (the game's icon inlined into the page, the pictures and the
# font into the program), the web app's manifest and icons, and the service worker that keeps
# them for playing offline.
#   voltaris_web_page(TARGET FOLDER [RELEASE])
# The program TARGET is built into FOLDER of the build tree as voltaris.js; with RELEASE the same
# files are zipped as out/web/voltaris-web-<version>.zip.
function(voltaris_web_page target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "RELEASE" "" "")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)  # Emscripten's compiler needs it anyway
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(dir ${CMAKE_BINARY_DIR}/${folder})
  file(MAKE_DIRECTORY ${dir})
  set(icon ${PROJECT_SOURCE_DIR}/screens/pictures/picAppIcon.png)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon} ${here}/make_icons.py
    ${PROJECT_SOURCE_DIR}/app/icon_picture.py ${here}/pin_inline.py)

  # --- The page, its policy pinning its inline script and style by hash -------
  execute_process(
    COMMAND ${Python3_EXECUTABLE} -c
      "import base64, sys; sys.stdout.write(base64.b64encode(open(sys.argv[1], 'rb').read()).decode())"
      ${icon}
    OUTPUT_VARIABLE VOLTARIS_ICON_BASE64 COMMAND_ERROR_IS_FATAL ANY)
  configure_file(${here}/index.html.in ${CMAKE_CURRENT_BINARY_DIR}/index.unpinned.html @ONLY)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${here}/pin_inline.py
                    ${CMAKE_CURRENT_BINARY_DIR}/index.unpinned.html ${dir}/index.html
                  COMMAND_ERROR_IS_FATAL ANY)
  configure_file(${here}/pads.js ${dir}/pads.js COPYONLY)

  # --- The web app: manifest, icons, service worker ---------------------------
  configure_file(${here}/manifest.webmanifest.in ${dir}/manifest.webmanifest @ONLY)
  configure_file(${here}/service-worker.js.in ${dir}/service-worker.js @ONLY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${PROJECT_SOURCE_DIR}/app
                          ${Python3_EXECUTABLE} ${here}/make_icons.py ${icon} ${dir}
                  COMMAND_ERROR_IS_FATAL ANY)
  set(files index.html pads.js voltaris.js voltaris.wasm manifest.webmanifest service-worker.js
            icon-192.png icon-512.png icon-maskable-512.png)
  # The licence, once the repository has one (the build looks again for it each time).
  file(GLOB licence CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
  if(licence)
    configure_file(${licence} ${dir}/LICENSE COPYONLY)
    list(APPEND files LICENSE)
  endif()

  # --- The program --------------------------------------------------------------
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir} OUTPUT_NAME voltaris
    SUFFIX .js)
  target_link_options(${target} PRIVATE
    # The run loop and the modal prompt wait as on the desktop; Asyncify sets the stack aside
    # while the page runs (the web port's browser.cpp). The prompt's nested loop needs room.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0
    # No eval of any kind: the page's policy allows none (WebAssembly compiles all the same).
    -sDYNAMIC_EXECUTION=0)

  # --- The release: the same files zipped, for any static server ---------------
  if(NOT arg_RELEASE)
    return()
  endif()
  set(zip ${PROJECT_SOURCE_DIR}/out/web/voltaris-web-${PROJECT_VERSION}.zip)
  # voltaris.wasm is made with voltaris.js, which the target stands for.
  set(made_here ${files})
  list(FILTER made_here EXCLUDE REGEX "^voltaris\\.")
  list(TRANSFORM made_here PREPEND ${dir}/ OUTPUT_VARIABLE paths)
  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_SOURCE_DIR}/out/web
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${files}
    WORKING_DIRECTORY ${dir}
    DEPENDS ${target} ${paths}
    COMMENT "Zipping the page into ${zip}"
    VERBATIM)
  add_custom_target(web-zip ALL DEPENDS ${zip})
endfunction()
