# The layers of the game, from the bottom up (docs/architecture.md), and
# inside each layer its folders, from the bottom up too. A file may include
# headers of its own folder, of the folders listed before it in its layer
# and of the layers below, never of a folder listed after it or of a layer
# above; so no two folders use each other. The layer check (a test, run as
#   cmake -DSOURCE_DIR=<src> -P src/layers.cmake)
# reads every #include "..." of src/ against this table and names each one
# that points up, or that names a folder the table does not know; SDL's and
# Windows' headers belong to the platform layer alone.
set(LAYER_1 math platform)
set(LAYER_2 state)
set(LAYER_3 world)
# The effects know no actor: what they draw comes as arguments. The heroine
# spawns effects; the enemies apply her attack's hit rules; the bosses fire
# bullets through the enemies' pool; the shooting stage's ship, enemies and
# boss reuse all of them.
set(LAYER_4 effects player enemy boss shooter)
# The pause screens play dialogue; the two kinds of stage use neither.
set(LAYER_5 dialogue screens stage shooter_stage)
# The shell runs the content checker on request.
set(LAYER_6 content_check shell)
set(LAYER_COUNT 6)

if(NOT CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "layer check: give the source folder as -DSOURCE_DIR=...")
endif()

# A folder's rank counts every folder before it, in lower layers and in its
# own, so one comparison finds an include that points up.
set(rank 0)
foreach(layer RANGE 1 ${LAYER_COUNT})
  foreach(folder ${LAYER_${layer}})
    set(layer_of_${folder} ${layer})
    set(rank_of_${folder} ${rank})
    math(EXPR rank "${rank} + 1")
  endforeach()
  string(REPLACE ";" " < " order_of_${layer} "${LAYER_${layer}}")
endforeach()

set(problems 0)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(SORT sources)
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(source STREQUAL folder)
    continue()  # the build files at the top of src/
  endif()
  if(NOT DEFINED layer_of_${folder})
    message("${source}: the folder ${folder}/ is in no layer")
    math(EXPR problems "${problems} + 1")
    continue()
  endif()
  set(own ${layer_of_${folder}})
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "<SDL" AND NOT folder STREQUAL "platform")
      message("${source}: ${line}: only the platform layer talks to SDL")
      math(EXPR problems "${problems} + 1")
    endif()
    if(line MATCHES "<(windows|winbase|winuser|io|direct)\\.h>" AND NOT folder STREQUAL "platform")
      message("${source}: ${line}: only the platform layer knows the system it runs on")
      math(EXPR problems "${problems} + 1")
    endif()
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    if(NOT header MATCHES "^([^/]+)/")
      message("${source}: ${line}: name the header by its folder")
      math(EXPR problems "${problems} + 1")
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    if(NOT DEFINED layer_of_${target})
      message("${source}: ${line}: ${target}/ is in no layer")
      math(EXPR problems "${problems} + 1")
    elseif(layer_of_${target} GREATER own)
      message("${source}: ${line}: points up, from ${folder}/ (layer ${own}) "
              "to ${target}/ (layer ${layer_of_${target}})")
      math(EXPR problems "${problems} + 1")
    elseif(rank_of_${target} GREATER rank_of_${folder})
      message("${source}: ${line}: points up inside layer ${own}, from ${folder}/ "
              "to ${target}/ (the layer's order: ${order_of_${own}})")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(problems GREATER 0)
  message(FATAL_ERROR "layer check: ${problems} problem(s) in ${count} files")
endif()
message("layer check: ${count} files, every include points down")
