cmake_minimum_required(VERSION 3.25)

# Checks the layer order of the sources (docs/architecture.md, "Layer order"):
#   cmake -DSOURCE_DIR=<src> -DWIDGETS_HEADERS=<QtWidgets include folder> -P check_layers.cmake
# Every #include "folder/file" must name the file's own folder, a folder of a lower layer, or a pair
# in the table of allowed neighbours; no Widgets-module header may be included outside a views/
# folder (the program's own entry points, src/main.cpp, src/gallery/ and src/photo_decoder/, excepted).

# Layers, lowest first. The kit sits below every engine and the state: it knows no app state.
set(layer_names base platform kit engines state rules pages views windows program)
set(layer_of_foundation 0)
set(layer_of_platform 1)
set(layer_of_platform/linux 1)
set(layer_of_cnvme 1)
set(layer_of_kit 2)
set(layer_of_kit/views 2)
foreach(engine health clean tools monitor perf security usedmac valuation report)
    set(layer_of_${engine} 3)
endforeach()
set(layer_of_shell 4)
set(layer_of_ui 5)
set(layer_of_home 5)
set(layer_of_ui/views 6)
# Any other <subsystem>/views folder is layer 7 when <subsystem> has a layer.
set(views_layer 7)
set(layer_of_shell/views 8)
set(program_layer 9)
set(layer_of_. ${program_layer})
set(layer_of_gallery ${program_layer})
set(layer_of_photo_decoder ${program_layer})

# Folders of one layer that may include each other: "from>to". The native bridge reads through the
# platform's readers, never the other way; the kit's widgets read its plain helpers, never the other
# way (the helpers build without Widgets).
set(neighbours
    platform>platform/linux cnvme>platform platform/linux>platform
    kit/views>kit
    usedmac>security usedmac>health security>health perf>health
    monitor>health report>health report>perf
    valuation>usedmac valuation>security valuation>health
    usedmac/views>report/views valuation/views>report/views)

function(layer_of folder out)
    if(DEFINED layer_of_${folder})
        set(${out} ${layer_of_${folder}} PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
        if(folder MATCHES "^([^/]+)/views$")
            if(DEFINED "layer_of_${CMAKE_MATCH_1}")
                set(${out} ${views_layer} PARENT_SCOPE)
            endif()
        endif()
    endif()
endfunction()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "check_layers: SOURCE_DIR is not a folder: ${SOURCE_DIR}")
endif()
if(NOT WIDGETS_HEADERS OR NOT IS_DIRECTORY "${WIDGETS_HEADERS}")
    message(FATAL_ERROR "check_layers: WIDGETS_HEADERS is not a folder: ${WIDGETS_HEADERS}")
endif()

# The Widgets module's headers, less the few forwarding headers of classes that live in Gui or Core.
file(GLOB widgets_headers RELATIVE "${WIDGETS_HEADERS}" "${WIDGETS_HEADERS}/*")
get_filename_component(qt_headers "${WIDGETS_HEADERS}" DIRECTORY)
file(GLOB lower_headers RELATIVE "${qt_headers}/QtGui" "${qt_headers}/QtGui/*")
file(GLOB core_headers RELATIVE "${qt_headers}/QtCore" "${qt_headers}/QtCore/*")
list(APPEND lower_headers ${core_headers})
list(REMOVE_ITEM widgets_headers ${lower_headers})

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.c")
set(faults "")
foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    if(folder STREQUAL "")
        set(folder .)
    endif()
    layer_of("${folder}" from_layer)
    if(from_layer STREQUAL "")
        list(APPEND faults "${source}: folder ${folder} has no layer in cmake/check_layers.cmake")
        continue()
    endif()
    set(in_views FALSE)
    if(folder MATCHES "(^|/)views$" OR from_layer EQUAL program_layer)
        set(in_views TRUE)
    endif()

    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
        if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue()
        endif()
        set(quote "${CMAKE_MATCH_1}")
        set(header "${CMAKE_MATCH_2}")

        # Widgets: <QtWidgets>, <QtWidgets/...>, <QPushButton>, <qpushbutton.h>.
        if(NOT in_views)
            get_filename_component(name "${header}" NAME)
            if(header MATCHES "^QtWidgets(/|$)" OR name IN_LIST widgets_headers)
                list(APPEND faults "${source}: includes the Widgets header ${header} outside a views/ folder")
                continue()
            endif()
        endif()

        if(NOT quote STREQUAL "\"" OR NOT header MATCHES "/")
            continue()
        endif()
        get_filename_component(to "${header}" DIRECTORY)
        if(to STREQUAL folder)
            continue()
        endif()
        layer_of("${to}" to_layer)
        if(to_layer STREQUAL "")
            list(APPEND faults "${source}: includes ${header} from ${to}, a folder with no layer")
            continue()
        endif()
        if(to_layer LESS from_layer)
            continue()
        endif()
        if(to_layer EQUAL from_layer AND "${folder}>${to}" IN_LIST neighbours)
            continue()
        endif()
        list(GET layer_names ${from_layer} from_name)
        list(GET layer_names ${to_layer} to_name)
        list(APPEND faults "${source}: ${folder} (${from_name}) may not include ${header} (${to_name})")
    endforeach()
endforeach()

if(faults)
    list(LENGTH faults count)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "${count} include(s) break the layer order:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "layer order holds in ${count} files")
