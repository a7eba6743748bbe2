# The results file as the game must write it, built here byte by byte and independently of the
# game's code: 40 records of 201 bytes, each a length byte, the text in Windows-1252, then zeros.
# Sourced, not run.

readonly RECORD_SIZE=201
readonly RECORD_TEXT_MAX=200
readonly TABLE_ROWS=10
readonly RECORDS_PER_ROW=4
# shellcheck disable=SC2034 # for the scripts that source this
readonly RECORD_COUNT=$((TABLE_ROWS * RECORDS_PER_ROW))
readonly RECORD_COLUMNS=(name clicks level score)

# One record; the text must already be Windows-1252 bytes.
write_record() {
  local text=$1 length
  length=$(printf %s "$text" | wc -c)
  printf '%b' "\\0$(printf %03o "$length")"
  printf %s "$text"
  head -c $((RECORD_TEXT_MAX - length)) /dev/zero
}

# write_table [NAME CLICKS LEVEL SCORE]... : these rows on top, the game's default rows below.
write_table() {
  local row=0
  while (($# >= RECORDS_PER_ROW)); do
    write_record "$1"; write_record "$2"; write_record "$3"; write_record "$4"
    shift "$RECORDS_PER_ROW"
    row=$((row + 1))
  done
  for ((; row < TABLE_ROWS; ++row)); do
    write_record Unknown; write_record 999; write_record Beginner; write_record 0
  done
}

# Says where two results files part: "" when equal, else the first differing record, named.
describe_difference() {
  local actual=$1 expected=$2 actual_size expected_size first record
  actual_size=$(stat -c %s "$actual")
  expected_size=$(stat -c %s "$expected")
  if cmp -s "$actual" "$expected"; then
    return 0
  fi
  first=$(cmp "$actual" "$expected" 2>/dev/null | sed -n 's/.* byte \([0-9]*\).*/\1/p')
  if [[ -z $first ]]; then
    echo "it is $actual_size bytes long, $expected_size expected"
    return 0
  fi
  record=$(((first - 1) / RECORD_SIZE))
  echo "it is $actual_size bytes long ($expected_size expected) and first differs at byte $((first - 1))," \
    "in record $record (row $((record / RECORDS_PER_ROW + 1)), ${RECORD_COLUMNS[record % RECORDS_PER_ROW]}):" \
    "holds '$(record_text "$actual" "$record")', expected '$(record_text "$expected" "$record")'"
}

# The text of record n of a results file, for messages.
record_text() {
  local file=$1 record=$2 length
  length=$(od -An -tu1 -j $((record * RECORD_SIZE)) -N1 "$file" | tr -d ' ')
  [[ -n $length ]] || { echo "<missing>"; return; }
  tail -c +$((record * RECORD_SIZE + 2)) "$file" | head -c "$length" | LC_ALL=C tr -c '[:print:]' '?'
}
