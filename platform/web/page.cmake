# The browser build's folder: index.html and its pads.js beside voltaris.js and voltaris.wasm and
# nothing else (the game's icon is inlined into the page, the pictures and the font into the
# program).
function(voltaris_web_page target)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)  # Emscripten's compiler needs it anyway
  set(dir ${CMAKE_BINARY_DIR}/web)
  set(icon ${PROJECT_SOURCE_DIR}/screens/pictures/picAppIcon.png)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} -c
      "import base64, sys; sys.stdout.write(base64.b64encode(open(sys.argv[1], 'rb').read()).decode())"
      ${icon}
    OUTPUT_VARIABLE VOLTARIS_ICON_BASE64 COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/index.html.in ${dir}/index.html @ONLY)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pads.js ${dir}/pads.js COPYONLY)

  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir} SUFFIX .js)
  target_link_options(${target} PRIVATE
    # The run loop and the modal prompt wait as on the desktop; Asyncify sets the stack aside
    # while the page runs (platform/web/browser.cpp). The prompt's nested loop needs room.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0)
endfunction()
