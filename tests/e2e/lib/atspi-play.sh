# What the plays driven through the accessibility tree share: the Python that has Debian's pyatspi,
# and the win they enter, with the player's name as typed and as the results file keeps it.
# Sourced, not run.
readonly PYTHON=/usr/bin/python3   # Debian's pyatspi belongs to the system's Python
readonly PLAYER_NAME="Zoë Tester"             # set through the entry's editable text, as UTF-8
readonly PLAYER_NAME_1252=$'Zo\xeb Tester'    # stored, as Windows-1252
readonly WINNING_CLICKS=4 BEGINNER_SCORE=1736
