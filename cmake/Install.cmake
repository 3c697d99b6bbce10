# Installation and the Debian package.
#
# Layout under the prefix:
#   lib/kelvo/kelvo, lib/kelvo/db.abs   the program and its bank, side by side, because the
#                                       program reads db.abs from its own folder
#   bin/kelvo -> ../lib/kelvo/kelvo     relative link; the program resolves links before it
#                                       looks for the bank
#   bin/kelvo-bank                      the bank authoring tool
#   lib/kelvo/kelvo-bank-preview        run by `kelvo-bank preview`
#   share/kelvo                         the JSON Schema of the bank's YAML source
#   share/applications, share/metainfo, share/icons/hicolor/..., share/doc/kelvo

include(GNUInstallDirs)

set(KELVO_APP_ID io.github.kelvo.Kelvo)
# The program's own folder. Not CMAKE_INSTALL_LIBDIR: under /usr that becomes the
# multiarch library folder, and the manual page names /usr/lib/kelvo.
set(KELVO_INSTALL_PKGLIBDIR lib/kelvo CACHE PATH "Folder of the program and its bank, relative to the prefix")
set(KELVO_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(KELVO_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR})
set(KELVO_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/kelvo)
set(KELVO_INSTALL_MANDIR ${CMAKE_INSTALL_MANDIR})
set(KELVO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KELVO_PACKAGING_BINARY_DIR ${PROJECT_BINARY_DIR}/packaging)
# samples/ builds the sample bank here.
if(NOT DEFINED KELVO_SAMPLE_BANK)
  set(KELVO_SAMPLE_BANK ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/db.abs)
endif()

install(TARGETS kelvo RUNTIME DESTINATION ${KELVO_INSTALL_PKGLIBDIR})

# The bank is made by the samples' build step; a missing one fails the install loudly
# rather than producing a program that starts with an empty catalogue.
install(FILES ${KELVO_SAMPLE_BANK} DESTINATION ${KELVO_INSTALL_PKGLIBDIR})

# Made once in the build tree and installed as a link (install(FILES) keeps links), so it
# works the same for `cmake --install`, DESTDIR staging and CPack.
file(MAKE_DIRECTORY ${KELVO_PACKAGING_BINARY_DIR}/bin)
file(CREATE_LINK ../${KELVO_INSTALL_PKGLIBDIR}/kelvo ${KELVO_PACKAGING_BINARY_DIR}/bin/kelvo SYMBOLIC)
install(FILES ${KELVO_PACKAGING_BINARY_DIR}/bin/kelvo DESTINATION ${KELVO_INSTALL_BINDIR})

install(TARGETS kelvo-bank RUNTIME DESTINATION ${KELVO_INSTALL_BINDIR})
# Run by `kelvo-bank preview` from ../lib/kelvo; not a command of its own.
install(TARGETS kelvo-bank-preview RUNTIME DESTINATION ${KELVO_INSTALL_PKGLIBDIR})
# The JSON Schema of the YAML source, for editors; `kelvo-bank new` names it in its first line.
install(FILES ${PROJECT_SOURCE_DIR}/tools/kelvo-bank/authoring/kelvo-source.schema.json
        DESTINATION ${KELVO_INSTALL_DATADIR}/kelvo)

install(FILES ${KELVO_PACKAGING_DIR}/${KELVO_APP_ID}.desktop
        DESTINATION ${KELVO_INSTALL_DATADIR}/applications)
install(FILES ${KELVO_PACKAGING_DIR}/${KELVO_APP_ID}.metainfo.xml
        DESTINATION ${KELVO_INSTALL_DATADIR}/metainfo)
install(FILES ${KELVO_PACKAGING_DIR}/${KELVO_APP_ID}.svg
        DESTINATION ${KELVO_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 256)
  install(FILES ${KELVO_PACKAGING_DIR}/icons/${size}x${size}.png
          DESTINATION ${KELVO_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KELVO_APP_ID}.png)
endforeach()

# Debian wants the changelog and manual pages compressed with gzip -9n (no name, no time,
# so the package is reproducible); other systems read them as well.
find_program(KELVO_GZIP gzip REQUIRED)
function(kelvo_gzip source out)
  get_filename_component(_name ${source} NAME)
  set(_gz ${KELVO_PACKAGING_BINARY_DIR}/${_name}.gz)
  execute_process(COMMAND ${KELVO_GZIP} -9nc ${source} OUTPUT_FILE ${_gz} RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "Cannot compress ${source}: ${_status}")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  set(${out} ${_gz} PARENT_SCOPE)
endfunction()

kelvo_gzip(${KELVO_PACKAGING_DIR}/changelog _changelog_gz)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${KELVO_PACKAGING_DIR}/copyright ${_changelog_gz}
        DESTINATION ${KELVO_INSTALL_DOCDIR})
foreach(page kelvo.1 kelvo-bank.1)
  kelvo_gzip(${KELVO_PACKAGING_DIR}/man/${page} _page_gz)
  install(FILES ${_page_gz} DESTINATION ${KELVO_INSTALL_MANDIR}/man1)
endforeach()

# ---- CPack: `cpack -G DEB` in the build folder makes kelvo_<version>_<arch>.deb ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvo)
set(CPACK_PACKAGE_VENDOR "The Kelvo authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "practice tests on C# 2.0 and .NET 2.0")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/kelvo/kelvo")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME kelvo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Kelvo authors <feedback@kelvo.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPackDeb writes the summary as the synopsis and indents this text below it, an empty
# line becoming the paragraph break " .".
set(CPACK_PACKAGE_DESCRIPTION "Kelvo is a practice-test program for learners of C# 2.0 and .NET 2.0. A
learner picks a test from the catalogue and answers its questions: each
shows a question, a block of highlighted, line-numbered C# code and single-
or multiple-choice options. At the end Kelvo grades every question against
a pass mark of 80% and lets the learner review each question with the right
options marked and an explanation.

The package includes a sample question bank and the kelvo-bank tool, which
builds, checks and imports question banks.")
# Every library the programs use is linked, so dpkg-shlibdeps finds them all.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
# kelvo-bank verify compiles with mcs, runs with mono, and sandboxes the programs with bwrap.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mono-mcs, mono-runtime, mono-devel, bubblewrap")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
