# Text files in the players' zip end their lines with CRLF, as Windows programs expect;
# the repository's files end them with LF.

# write_with_crlf(OUTPUT TEXT): writes TEXT with every line ending in CRLF.
function(write_with_crlf output text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${output}" "${text}")
endfunction()

# copy_with_crlf(INPUT OUTPUT)
function(copy_with_crlf input output)
  file(READ "${input}" text)
  write_with_crlf("${output}" "${text}")
endfunction()
