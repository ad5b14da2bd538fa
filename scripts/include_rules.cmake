# Two include rules of the on-line code that the layer libraries alone cannot
# hold, checked by the build before it compiles the on-line link
# (cmake -P, run by the target feltmark_include_rules):
#
# 1. The on-line model (MODEL_FOLDERS) holds no window: none of its files
#    includes a Qt Widgets header (a class header of WIDGETS_DIR, such as
#    <QWidget>, or anything under <QtWidgets/...>), nor one of the program's
#    headers that itself includes one (platform/web/web_browser.h, ...).
#    Windows live in the folders of the window layer above it.
# 2. No include loop inside ONLINE_DIR (when it names one): a file's module is its path without
#    the extension (x.h and x.cpp are one module); module a uses b when either
#    of a's files includes b's header. The uses must never lead back to where
#    they started.
#
# Inputs (-D): SOURCE_DIR (the checkout), WIDGETS_DIR (Qt's QtWidgets include
# folder), MODEL_FOLDERS (folders under src/, separated by ";" or ","),
# ONLINE_DIR (a folder under src/), STAMP (touched when both rules hold).
# A broken rule fails with every offending include or one loop, named by file.

cmake_minimum_required(VERSION 3.25)

foreach(v SOURCE_DIR WIDGETS_DIR MODEL_FOLDERS ONLINE_DIR STAMP)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "include_rules.cmake needs -D${v}=...")
  endif()
endforeach()
string(REPLACE "," ";" MODEL_FOLDERS "${MODEL_FOLDERS}")
set(src ${SOURCE_DIR}/src)

# The quoted and angled includes of one file, as "<name>" and "\"name\"" items.
function(read_includes file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(found "")
  foreach(line ${lines})
    if(line MATCHES "include[ \t]*([<\"])([^>\"]+)[>\"]")
      list(APPEND found "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# ---- rule 1: no window header in the on-line model ----------------------------------
file(GLOB widget_classes RELATIVE ${WIDGETS_DIR} ${WIDGETS_DIR}/*)
if(NOT widget_classes)
  message(FATAL_ERROR "No Qt Widgets headers in ${WIDGETS_DIR}")
endif()
function(is_widget_header include out)
  string(SUBSTRING "${include}" 1 -1 name)
  set(${out} FALSE PARENT_SCOPE)
  if(name MATCHES "^QtWidgets/")
    set(${out} TRUE PARENT_SCOPE)
  elseif(include MATCHES "^<" AND name IN_LIST widget_classes)
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# The program's headers that include a widget header themselves.
file(GLOB_RECURSE all_headers RELATIVE ${src} ${src}/*.h)
set(window_headers "")
foreach(h ${all_headers})
  read_includes(${src}/${h} incs)
  foreach(i ${incs})
    is_widget_header("${i}" widget)
    if(widget)
      list(APPEND window_headers ${h})
      break()
    endif()
  endforeach()
endforeach()

set(offences "")
foreach(folder ${MODEL_FOLDERS})
  file(GLOB_RECURSE files ${src}/${folder}/*.h ${src}/${folder}/*.cpp)
  foreach(f ${files})
    read_includes(${f} incs)
    foreach(i ${incs})
      is_widget_header("${i}" widget)
      string(SUBSTRING "${i}" 1 -1 name)
      if(widget OR (i MATCHES "^\"" AND name IN_LIST window_headers))
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
        string(APPEND offences "\n  ${rel} includes ${name}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offences)
  message(FATAL_ERROR "The on-line model holds no windows, but:${offences}\n"
                      "Move the window up into the window layer (online/lobby/, online/chat_windows/).")
endif()

# ---- rule 2: no include loop inside the on-line code --------------------------------
if(ONLINE_DIR STREQUAL "")
  file(TOUCH ${STAMP})
  return()
endif()
file(GLOB_RECURSE online_files RELATIVE ${src} ${src}/${ONLINE_DIR}/*.h ${src}/${ONLINE_DIR}/*.cpp)
set(modules "")
foreach(f ${online_files})
  string(REGEX REPLACE "\\.(h|cpp)$" "" m "${f}")
  string(MAKE_C_IDENTIFIER "${m}" key)
  if(NOT m IN_LIST modules)
    list(APPEND modules ${m})
    set(uses_${key} "")
  endif()
  read_includes(${src}/${f} incs)
  foreach(i ${incs})
    string(SUBSTRING "${i}" 1 -1 name)
    if(i MATCHES "^\"" AND name MATCHES "^${ONLINE_DIR}/.*\\.h$")
      string(REGEX REPLACE "\\.h$" "" used "${name}")
      if(NOT used STREQUAL m)
        list(APPEND uses_${key} ${used})
      endif()
    endif()
  endforeach()
endforeach()

# Depth-first search. A function's variables reach only its own caller, so
# the search keeps its state in global properties: state_<module> is 1 while
# the module is on the path, 2 once nothing it uses leads back; loop holds
# the first loop found.
function(visit m path)
  string(MAKE_C_IDENTIFIER "${m}" key)
  get_property(loop GLOBAL PROPERTY include_loop)
  get_property(state GLOBAL PROPERTY state_${key})
  if(loop OR state EQUAL 2)
    return()
  endif()
  if(state EQUAL 1)
    list(FIND path ${m} at)
    list(SUBLIST path ${at} -1 cycle)
    list(APPEND cycle ${m})
    list(JOIN cycle " -> " text)
    set_property(GLOBAL PROPERTY include_loop "${text}")
    return()
  endif()
  set_property(GLOBAL PROPERTY state_${key} 1)
  list(APPEND path ${m})
  set(uses ${uses_${key}})
  list(REMOVE_DUPLICATES uses)
  foreach(u ${uses})
    visit(${u} "${path}")
  endforeach()
  set_property(GLOBAL PROPERTY state_${key} 2)
endfunction()

list(SORT modules)
foreach(m ${modules})
  visit(${m} "")
endforeach()
get_property(loop GLOBAL PROPERTY include_loop)
if(loop)
  message(FATAL_ERROR "The on-line code includes in a loop:\n  ${loop}\n"
                      "Break it with a small interface, a moved helper or the dispatcher that calls both.")
endif()

file(TOUCH ${STAMP})
