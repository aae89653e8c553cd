# Build helpers shared by every folder. Sources are found by globbing each subsystem's folder, so a
# new class needs no edit here: one header/source pair in the right folder is enough.

set(TALLOWEN_COMMON_LIBS
    Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::Network Qt6::HttpServer Qt6::Multimedia Qt6::DBus
    Qt6::Concurrent
    QCoro6::Core QCoro6::Network QCoro6::DBus QCoro6::Qml
    Qt6Keychain::Qt6Keychain Boost::json OpenSSL::Crypto OpenSSL::SSL PkgConfig::MPG123 PkgConfig::PULSE)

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

# One static library for one subsystem folder under src/. Returns nothing when the folder has no
# sources yet, so empty subsystems simply do not exist as targets.
function(tallowen_add_subsystem target dir)
    cmake_parse_arguments(ARG "" "" "EXCLUDE;LIBS" ${ARGN})
    tallowen_collect_sources(sources "${dir}" EXCLUDE ${ARG_EXCLUDE})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
        return()
    endif()
    tallowen_collect_sources(all "${dir}" EXCLUDE ${ARG_EXCLUDE})
    tallowen_refresh_autogen(${target} "${all}")
    add_library(${target} STATIC ${all})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${TALLOWEN_COMMON_LIBS} ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY TALLOWEN_LOGIC_TARGETS ${target})
endfunction()

# One QML module for a folder under src/ui/: its .qml files, and the C++ view models and painters
# beside them. The module is static; the app module and the screen tests import its plugin.
function(tallowen_add_qml_module target uri dir)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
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
        QML_FILES ${qml_files}
        RESOURCES ${assets}
        SOURCES ${cpp}
    )
    target_include_directories(${target} PUBLIC ${include_dirs} "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${TALLOWEN_COMMON_LIBS} Qt6::QuickControls2 ${ARG_LIBS})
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
