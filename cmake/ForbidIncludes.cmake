# Stops configuring when a source of a library includes a folder the library
# must not know, so that a layer rule is kept by the build, not by review.
# The check runs again whenever one of the sources changes.
function(testarion_forbid_includes folder sources forbidden)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} includes REGEX "#include \"(${forbidden})/")
        if(includes)
            message(FATAL_ERROR "${folder}/${source} includes what it must not: ${includes}")
        endif()
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})
endfunction()
