# Build helpers shared by every folder. Sources are found by globbing each subsystem's folder, so a
# new class needs no edit here: one header/source pair in the right folder is enough.

# Our own code is built with these warnings; the ci preset (TALLOWEN_WARNINGS_AS_ERRORS) makes them
# errors. They go on our source files only, not on what moc, rcc and qmltyperegistrar generate, and
# Qt's headers come in as system headers.
option(TALLOWEN_WARNINGS_AS_ERRORS "Fail the build on a warning in our own sources" OFF)
set(TALLOWEN_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast)
if(TALLOWEN_WARNINGS_AS_ERRORS)
    list(APPEND TALLOWEN_WARNINGS -Werror)
endif()

# Puts the warnings on the given sources (our own, never generated ones).
function(tallowen_warn_on)
    foreach(file IN LISTS ARGN)
        if(file MATCHES "\\.cpp$")
            set_property(SOURCE "${file}" APPEND PROPERTY COMPILE_OPTIONS ${TALLOWEN_WARNINGS})
        endif()
    endforeach()
endfunction()

# The layers: each library names the src/ folders it is made of and the libraries of ours it builds
# on. It may include its own folders and those of the libraries below it, nothing else; a file that
# includes a folder above stops the build (cmake/check_includes.cmake), and since the libraries link
# in that order, a call upward would not link either.
function(tallowen_layer_check target sources)
    get_property(allowed TARGET ${target} PROPERTY TALLOWEN_LAYER_FOLDERS)
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_layer.txt")
    string(REPLACE ";" "\n" listed "${sources}")
    file(CONFIGURE OUTPUT "${list_file}" CONTENT "${listed}\n")
    string(REPLACE ";" "," allowed_list "${allowed}")
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_layer.ok")
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" "-DTARGET=${target}" "-DSOURCE_ROOT=${PROJECT_SOURCE_DIR}/src"
            "-DALLOWED=${allowed_list}" "-DSOURCES=${list_file}" "-DSTAMP=${stamp}"
            -P "${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake"
        DEPENDS ${sources} "${list_file}" "${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake"
        COMMENT "Checking the includes of ${target} against its layer"
        VERBATIM)
    add_custom_target(${target}_layer DEPENDS "${stamp}")
    add_dependencies(${target} ${target}_layer)
endfunction()

# The folders a library may include: its own and, through its DEPS, those of every library below it.
function(tallowen_set_layer target folders deps)
    set(allowed ${folders})
    foreach(dep IN LISTS deps)
        get_property(below TARGET ${dep} PROPERTY TALLOWEN_LAYER_FOLDERS)
        list(APPEND allowed ${below})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    set_property(TARGET ${target} PROPERTY TALLOWEN_LAYER_FOLDERS "${allowed}")
    set_property(GLOBAL APPEND PROPERTY TALLOWEN_LIBRARY_TARGETS ${target})
endfunction()

# Collects the C++ sources of a folder (recursively), leaving out the files matching EXCLUDE.
function(tallowen_collect_sources out dir)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
        "${dir}/*.cpp" "${dir}/*.h")
    foreach(pattern IN LISTS ARG_EXCLUDE)
        list(FILTER found EXCLUDE REGEX "${pattern}")
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# AUTOMOC in CMake 3.25 does not notice a header that a re-glob adds to an existing target; its
# timestamp is dropped whenever a target's file list changes, so incremental builds moc new classes.
function(tallowen_refresh_autogen target files)
    string(SHA1 digest "${files}")
    if(NOT "${TALLOWEN_FILES_${target}}" STREQUAL "${digest}")
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
        set(TALLOWEN_FILES_${target} "${digest}" CACHE INTERNAL "")
    endif()
endfunction()

# One static library of ours: the sources of FOLDERS (under src/, recursively, leaving out EXCLUDE),
# the libraries of ours it builds on (DEPS, public: their headers are in ours), and the outside
# libraries it uses in its headers (PUBLIC) or only in its sources (PRIVATE).
function(tallowen_add_library target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE;DEPS;PUBLIC;PRIVATE" ${ARGN})
    set(all "")
    foreach(folder IN LISTS ARG_FOLDERS)
        tallowen_collect_sources(found "${PROJECT_SOURCE_DIR}/src/${folder}" EXCLUDE ${ARG_EXCLUDE})
        list(APPEND all ${found})
    endforeach()
    tallowen_refresh_autogen(${target} "${all}")
    add_library(${target} STATIC ${all})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC Qt6::Core ${ARG_DEPS} ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    # The QML modules above read its types' properties from these (for qmllint and the tooling).
    qt_extract_metatypes(${target})
    tallowen_warn_on(${all})
    tallowen_set_layer(${target} "${ARG_FOLDERS}" "${ARG_DEPS}")
    tallowen_layer_check(${target} "${all}")
endfunction()

# One QML module for a folder under src/ui/: its .qml files, and the C++ view models and painters
# beside them. The module is static; the app module and the screen tests import its plugin. IMPORTS
# names the QML modules of ours its files import, so qmllint (target <target>_qmllint, run by the
# build) resolves their types and those of QtQuick.
function(tallowen_add_qml_module target uri dir)
    cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC;PRIVATE;IMPORTS" ${ARGN})
    file(GLOB_RECURSE qml_files CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${dir}/*.qml" "${dir}/*.js")
    file(GLOB_RECURSE assets CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
        "${dir}/*.png" "${dir}/*.svg" "${dir}/*.json")
    # Files keep their path inside the module folder: qrc:/Tallowen/Shell/Root.qml.
    foreach(file IN LISTS qml_files assets)
        file(RELATIVE_PATH alias "${CMAKE_CURRENT_SOURCE_DIR}/${dir}" "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
        set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
    endforeach()
    tallowen_collect_sources(cpp "${dir}")
    # The generated type registration includes QML_ELEMENT headers by their bare names.
    set(include_dirs "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    foreach(file IN LISTS cpp)
        get_filename_component(folder "${file}" DIRECTORY)
        list(APPEND include_dirs "${folder}")
    endforeach()
    list(REMOVE_DUPLICATES include_dirs)
    tallowen_refresh_autogen(${target} "${cpp};${qml_files}")
    string(REPLACE "." "/" uri_path "${uri}")
    qt_add_qml_module(${target}
        URI ${uri}
        VERSION 1.0
        STATIC
        OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${uri_path}"
        DEPENDENCIES QtQuick QtQml.Models ${ARG_IMPORTS}
        QML_FILES ${qml_files}
        RESOURCES ${assets}
        SOURCES ${cpp}
    )
    target_include_directories(${target} PUBLIC ${include_dirs} "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Qml Qt6::Quick ${ARG_DEPS} ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    tallowen_warn_on(${cpp})
    tallowen_set_layer(${target} "${dir}" "${ARG_DEPS}")
    tallowen_layer_check(${target} "${cpp}")
    set_property(GLOBAL APPEND PROPERTY TALLOWEN_QML_TARGETS ${target})
    set_property(GLOBAL APPEND PROPERTY TALLOWEN_QML_PLUGINS ${target}plugin)
endfunction()

# Debug builds: split DWARF leaves a name index in every linked program, tens of megabytes for
# each test that links the whole app. Debuggers find everything without it in the .dwo files.
find_program(TALLOWEN_OBJCOPY objcopy)
function(tallowen_drop_debug_index target)
    if(TALLOWEN_OBJCOPY)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND "$<$<CONFIG:Debug>:${TALLOWEN_OBJCOPY};--remove-section=.debug_gnu_pubnames;--remove-section=.debug_gnu_pubtypes;$<TARGET_FILE:${target}>>"
            COMMAND_EXPAND_LISTS VERBATIM)
    endif()
endfunction()
