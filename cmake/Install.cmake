# Where an installed copy puts its files (GNUInstallDirs, under CMAKE_INSTALL_PREFIX and DESTDIR)
# and the names the desktop knows it by.
include(GNUInstallDirs)

# The reverse-DNS name of the desktop entry, the icon and the metainfo file.
set(QV_APP_ID "net.qv418n.QV418N")

# udev reads rules from the prefix's lib/udev/rules.d (/usr/lib/udev/rules.d for a package),
# never from the multiarch library folder.
set(QV_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING "udev rules folder, relative to the prefix")

# The metainfo file, seen from the folder of the installed executables: a copy that finds it there
# is an installed one and keeps its data in the user's folder, never beside itself.
file(RELATIVE_PATH QV_INSTALLED_MARKER "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/metainfo/${QV_APP_ID}.metainfo.xml")

# qv_install_program(TARGET NAME) -- installs an executable into the binary folder under NAME.
# install(TARGETS) cannot rename, and only it strips (cpack, cmake --install --strip), so the file
# is renamed after it was installed, in the manifest too.
function(qv_install_program target name)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(name STREQUAL target)
        return()
    endif()
    install(CODE "
        set(qvBin \"${CMAKE_INSTALL_BINDIR}\")
        if(NOT IS_ABSOLUTE \"\${qvBin}\")
            set(qvBin \"\${CMAKE_INSTALL_PREFIX}/\${qvBin}\")
        endif()
        message(STATUS \"Renaming: \$ENV{DESTDIR}\${qvBin}/${target} to ${name}\")
        file(RENAME \"\$ENV{DESTDIR}\${qvBin}/${target}\" \"\$ENV{DESTDIR}\${qvBin}/${name}\")
        list(TRANSFORM CMAKE_INSTALL_MANIFEST_FILES REPLACE \"/${target}\$\" \"/${name}\")
    ")
endfunction()
