# Makes the installer's process tests' shared inputs once per build (cmake -P), so that no test pays for
# them: the built programs stripped of their debugging sections, which only slow an archive down; the
# product's sources as the distribution target stages them; sample distributions whose program is the
# small probe, as it is and changed; and two D: trees built with QuilInst -b as a terminal runs it, one
# whose product and uninstall programs are small stand-ins and one with the built product program. Each
# build's exit status and standard error are kept for the tests to report: a failed build fails the tests
# that use it, never the build of the project.
#
# Variables: OUT, STRIP, MAKE_DISTRIBUTION, ARGV_PROBE, QUIL99, QUILINST, QUILSETUP, QUILUNINSTALL,
# LSAN_SUPPRESSIONS.

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/programs)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: ${status}")
    endif()
endfunction()

foreach(pair "Quil99=${QUIL99}" "QuilInst=${QUILINST}" "QuilSetup=${QUILSETUP}" "QuilUninstall=${QUILUNINSTALL}")
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 name)
    list(GET pair 1 program)
    run(${STRIP} -o ${OUT}/programs/${name} ${program})
endforeach()

run(${MAKE_DISTRIBUTION} --sources ${OUT}/sources)
run(${MAKE_DISTRIBUTION} ${OUT}/sample --fast --program ${ARGV_PROBE})
# The same with a changed program: the probe with bytes appended.
file(MAKE_DIRECTORY ${OUT}/changed)
file(COPY_FILE ${ARGV_PROBE} ${OUT}/changed/Quil99-new)
file(APPEND ${OUT}/changed/Quil99-new "a new build")
run(${MAKE_DISTRIBUTION} ${OUT}/changed/dist --fast --program ${OUT}/changed/Quil99-new)

# A build of the D: tree into ${OUT}/NAME: the product's program PRODUCT, the probe with a line appended
# for the uninstall program, the real loader and installer, built with QuilInst -b as a terminal runs it.
function(build_d name product)
    set(d ${OUT}/${name}/D)
    file(COPY ${OUT}/sources/ DESTINATION ${d})
    file(COPY_FILE ${product} ${d}/ZELK99/Quil99.exe)
    file(MAKE_DIRECTORY ${d}/D4/Zuzivudu ${d}/QuilInst)
    file(COPY_FILE ${ARGV_PROBE} ${d}/D4/Zuzivudu/uninstall.exe)
    file(APPEND ${d}/D4/Zuzivudu/uninstall.exe "the uninstall program's stand-in\n")
    file(COPY_FILE ${OUT}/programs/QuilSetup ${d}/D4/Zuzivudu/ZuzivuduLoadProgram.exe)
    file(WRITE ${d}/D4/Zuzivudu/Y32V40.TXT "kit\n")
    file(COPY_FILE ${OUT}/programs/QuilInst ${d}/QuilInst/QuilInst)
    file(WRITE ${d}/QuilInst/BUILD.INF "D:\\installs\r\n")
    set(user ${OUT}/${name}/builder)
    file(MAKE_DIRECTORY ${user}/runtime)
    file(CHMOD ${user}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                --unset=QUILINST_UNATTENDED TZ=UTC QUILINST_DRIVE_D_DIR=${d} "QUILINST_KIT_PATH=D:\\D4\\Zuzivudu"
                HOME=${user}/home XDG_DATA_HOME=${user}/data XDG_CONFIG_HOME=${user}/config
                XDG_CACHE_HOME=${user}/cache XDG_RUNTIME_DIR=${user}/runtime QUIL_REGISTRY_DIR=${user}/registry
                LSAN_OPTIONS=suppressions=${LSAN_SUPPRESSIONS} ${d}/QuilInst/QuilInst -b
        RESULT_VARIABLE status
        ERROR_VARIABLE errors
        OUTPUT_QUIET)
    file(WRITE ${OUT}/${name}/build-status.txt "${status}")
    file(WRITE ${OUT}/${name}/build-stderr.txt "${errors}")
endfunction()

# The stand-in build: the probe for the product's program too.
build_d(standin ${ARGV_PROBE})
# The product's build: the built program. Compressing it at the build's level takes seconds, paid here
# once rather than by the test that installs it.
build_d(product ${OUT}/programs/Quil99)
file(WRITE ${OUT}/stamp "")
