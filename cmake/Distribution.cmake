# The distribution: stages the sources as the configuration names them below <build>/dist/D/ (the D:
# mount of the build) and builds them with QuilInst -b into <build>/dist/D/installs/; every drive and user
# folder the build uses lies below <build>/dist.
set(QUIL_DIST_D ${CMAKE_BINARY_DIR}/dist/D)
set(QUIL_DIST_KIT ${QUIL_DIST_D}/D4/Zuzivudu)
# The build's own C: drive and user folders, so that building touches nothing outside the build folder.
set(QUIL_DIST_HOME ${CMAKE_BINARY_DIR}/dist/home)
file(WRITE ${CMAKE_BINARY_DIR}/dist-files/BUILD.INF "D:\\installs\n")
file(WRITE ${CMAKE_BINARY_DIR}/dist-files/Y32V40.TXT "Zuzivudu kit folder\n")
add_custom_target(distribution
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUIL_DIST_D} ${QUIL_DIST_HOME}
    COMMAND $<TARGET_FILE:make_sample_distribution> --sources ${QUIL_DIST_D}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Quil99> ${QUIL_DIST_D}/ZELK99/Quil99.exe
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUIL_DIST_KIT} ${QUIL_DIST_D}/QuilInst ${QUIL_DIST_HOME}/C
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:QuilSetup> ${QUIL_DIST_KIT}/ZuzivuduLoadProgram.exe
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:QuilUninstall> ${QUIL_DIST_KIT}/uninstall.exe
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/dist-files/Y32V40.TXT ${QUIL_DIST_KIT}/Y32V40.TXT
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:QuilInst> ${QUIL_DIST_D}/QuilInst/QuilInst
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/dist-files/BUILD.INF ${QUIL_DIST_D}/QuilInst/BUILD.INF
    COMMAND ${CMAKE_COMMAND} -E env QUILINST_DRIVE_D_DIR=${QUIL_DIST_D} "QUILINST_KIT_PATH=D:\\D4\\Zuzivudu"
            QUILINST_DRIVE_C_DIR=${QUIL_DIST_HOME}/C QUIL_REGISTRY_DIR=${CMAKE_BINARY_DIR}/dist/registry
            XDG_DATA_HOME=${QUIL_DIST_HOME}/data XDG_CONFIG_HOME=${QUIL_DIST_HOME}/config
            XDG_CACHE_HOME=${QUIL_DIST_HOME}/cache ${QUIL_DIST_D}/QuilInst/QuilInst -b
    DEPENDS make_sample_distribution Quil99 QuilSetup QuilUninstall QuilInst
    COMMENT "Staging the distribution in ${QUIL_DIST_D} and building it with QuilInst -b"
    VERBATIM)
