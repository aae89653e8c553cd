# Run by the build (cmake -P) before a library compiles: every quoted include of one of its files
# that names a file under src/ must lie in one of the folders the library may include (its own and
# those of the libraries below it). Anything else is an include that points up a layer, or sideways
# into a library it does not build on, and stops the build with the file and the line.
#   -DTARGET=name -DSOURCE_ROOT=<src> -DALLOWED=folder,folder,... -DSOURCES=<list file> -DSTAMP=<file>

string(REPLACE "," ";" allowed "${ALLOWED}")
file(STRINGS "${SOURCES}" files)
set(faults "")
foreach(file IN LISTS files)
    if(file STREQUAL "")
        continue()
    endif()
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
        # Only our own headers by their path under src/; bare names are the file's neighbours.
        if(NOT included MATCHES "/" OR NOT EXISTS "${SOURCE_ROOT}/${included}")
            continue()
        endif()
        set(permitted FALSE)
        foreach(folder IN LISTS allowed)
            string(LENGTH "${folder}/" length)
            string(SUBSTRING "${included}" 0 ${length} head)
            if(head STREQUAL "${folder}/")
                set(permitted TRUE)
                break()
            endif()
        endforeach()
        if(NOT permitted)
            file(RELATIVE_PATH shown "${SOURCE_ROOT}/.." "${file}")
            string(APPEND faults "  ${shown} includes \"${included}\"\n")
        endif()
    endforeach()
endforeach()

if(faults)
    file(REMOVE "${STAMP}")
    string(REPLACE ";" ", " shown_allowed "${allowed}")
    message(FATAL_ERROR "${TARGET} includes a layer it does not build on:\n${faults}"
        "${TARGET} may include: ${shown_allowed}")
endif()
file(TOUCH "${STAMP}")
