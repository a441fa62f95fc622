# A text file of the players' zip as it ships: the version and the commit's id filled in,
# and the marker lines of the facts blocks (tools/facts.h), which only the developers'
# tools read, left out.

# players_text(INPUT VERSION COMMIT OUT_VAR)
function(players_text input version commit out_var)
  file(READ "${input}" text)
  string(REPLACE "@ROLVANTA_VERSION@" "${version}" text "${text}")
  string(REPLACE "@ROLVANTA_COMMIT@" "${commit}" text "${text}")
  string(REGEX REPLACE "<!-- (facts: [a-z-]+|/facts) -->\n" "" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()
