# The Windows build's resources: manifest, version, icon and glyph strips. The icon and the
# strips are converted at build time from the XPM artwork the Qt build uses, so there is one
# drawing of each.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# vorsilan_add_win32_resources(<target>)
# Adds the resource script, with everything it includes, to an executable target.
function(vorsilan_add_win32_resources target)
    set(art ${PROJECT_SOURCE_DIR}/src/app/resources)
    set(converter ${PROJECT_SOURCE_DIR}/tools/xpm-to-win32.py)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/win32)
    set(icon_sources ${art}/mainicon16.xpm ${art}/mainicon.xpm ${art}/mainicon48.xpm)
    add_custom_command(OUTPUT ${out}/mainicon.ico
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
                       COMMAND Python3::Interpreter ${converter} ico ${out}/mainicon.ico ${icon_sources}
                       DEPENDS ${converter} ${icon_sources}
                       COMMENT "Converting the icon for Windows" VERBATIM)
    set(generated ${out}/mainicon.ico)
    foreach(glyph ok cancel ok@2x cancel@2x)
        add_custom_command(OUTPUT ${out}/${glyph}.bmp
                           COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
                           COMMAND Python3::Interpreter ${converter} bmp ${out}/${glyph}.bmp ${art}/${glyph}.xpm
                           DEPENDS ${converter} ${art}/${glyph}.xpm
                           COMMENT "Converting the glyph ${glyph} for Windows" VERBATIM)
        list(APPEND generated ${out}/${glyph}.bmp)
    endforeach()

    set(VORSILAN_VERSION_QUAD "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
    set(VORSILAN_VERSION_QUAD_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
    set(VORSILAN_RC_MANIFEST ${out}/vorsilan.manifest)
    set(VORSILAN_RC_ICON ${out}/mainicon.ico)
    set(VORSILAN_RC_GLYPHS ${out})
    configure_file(${PROJECT_SOURCE_DIR}/src/app/win32/vorsilan.manifest.in ${out}/vorsilan.manifest @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/src/app/win32/vorsilan.rc.in ${out}/vorsilan.rc @ONLY)
    set_source_files_properties(${out}/vorsilan.rc PROPERTIES
                                OBJECT_DEPENDS "${generated};${out}/vorsilan.manifest")
    target_sources(${target} PRIVATE ${out}/vorsilan.rc ${generated})
endfunction()

# vorsilan_add_win32_manifest(<target>)
# Adds the application manifest alone (common controls 6, DPI awareness, code page) to a target.
function(vorsilan_add_win32_manifest target)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest)
    set(VORSILAN_VERSION_QUAD_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
    configure_file(${PROJECT_SOURCE_DIR}/src/app/win32/vorsilan.manifest.in ${out}/vorsilan.manifest @ONLY)
    file(WRITE ${out}/manifest.rc "#include <windows.h>\nCREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${out}/vorsilan.manifest\"\n")
    set_source_files_properties(${out}/manifest.rc PROPERTIES OBJECT_DEPENDS ${out}/vorsilan.manifest)
    target_sources(${target} PRIVATE ${out}/manifest.rc)
endfunction()
