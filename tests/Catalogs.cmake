# Every message catalog: compiles with msgfmt --check (placeholders of c-format texts
# intact, header complete), every text of po/glowdock.pot translated, none fuzzy.
# cmake -DSOURCE_DIR=... -DMSGFMT=... [-DXGETTEXT=...] -P Catalogs.cmake
file(READ ${SOURCE_DIR}/po/LINGUAS _langs)
string(STRIP "${_langs}" _langs)
string(REPLACE " " ";" _langs "${_langs}")
list(LENGTH _langs _count)
if(_count LESS 10)
  message(FATAL_ERROR "po/LINGUAS names ${_count} languages")
endif()
execute_process(COMMAND ${MSGFMT} --statistics -o /dev/null ${SOURCE_DIR}/po/glowdock.pot
                ERROR_VARIABLE _pot RESULT_VARIABLE _rc)
string(REGEX MATCH "([0-9]+) untranslated" _m "${_pot}")
set(_total ${CMAKE_MATCH_1})
if(NOT _total)
  message(FATAL_ERROR "cannot count the texts of po/glowdock.pot: ${_pot}")
endif()
set(_bad "")
foreach(_lang ${_langs})
  execute_process(COMMAND ${MSGFMT} --check --statistics -o /dev/null ${SOURCE_DIR}/po/${_lang}.po
                  ERROR_VARIABLE _out RESULT_VARIABLE _rc)
  string(STRIP "${_out}" _out)
  if(NOT _rc EQUAL 0 OR NOT _out STREQUAL "${_total} translated messages.")
    string(APPEND _bad "\n  ${_lang}: ${_out} (of ${_total})")
  endif()
endforeach()
if(_bad)
  message(FATAL_ERROR "catalogs not complete:${_bad}")
endif()
message(STATUS "${_count} catalogs, ${_total} texts each, all translated")

# Every text the sources pass to Tr, TrFormat or N_ is in the template (else it would stay
# English in every language): scripts/update-po.sh brings it in.
if(XGETTEXT)
  file(GLOB_RECURSE _sources RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/ui/*.cpp ${SOURCE_DIR}/toolkit/*.cpp ${SOURCE_DIR}/monitors/*.cpp
       ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/forms/*.cpp ${SOURCE_DIR}/settings/*.cpp ${SOURCE_DIR}/themes/*.cpp
       ${SOURCE_DIR}/imaging/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/ui/*.h ${SOURCE_DIR}/toolkit/*.h)
  string(RANDOM LENGTH 8 _tag)
  set(_extracted $ENV{TMPDIR})
  if(NOT _extracted)
    set(_extracted /tmp)
  endif()
  set(_extracted ${_extracted}/glowdock-extracted-${_tag}.pot)
  execute_process(COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=TrFormat --keyword=N_
                          --no-wrap -o ${_extracted} ${_sources}
                  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE _rc ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "xgettext failed: ${_err}")
  endif()
  file(STRINGS ${_extracted} _found REGEX "^msgid \".+\"$")
  file(STRINGS ${SOURCE_DIR}/po/glowdock.pot _known REGEX "^msgid \".+\"$")
  file(REMOVE ${_extracted})
  set(_missing "")
  foreach(_id ${_found})
    list(FIND _known "${_id}" _at)
    if(_at EQUAL -1)
      string(APPEND _missing "\n  ${_id}")
    endif()
  endforeach()
  if(_missing)
    message(FATAL_ERROR "texts missing from po/glowdock.pot (run scripts/update-po.sh):${_missing}")
  endif()
endif()
