#!/usr/bin/env python3
"""Saves attacked as an unlucky player and a hostile neighbour would: copies racing in one folder,
copies killed, faults injected into every call of a save, links, FIFOs and folders planted where the
game opens files, and the real game ended by SIGTERM while another copy holds the lock.

Usage: hostile-saves.py BUILD_DIR   (needs strace; run as root for the other-user cases)

Each case counts wins: confirmed (a copy said it saved, and its win is in the file), kept (a win
that was in the file before is still there, or in a backup), lost (confirmed or kept, and gone),
hangs (a copy that had not ended after its time), told (the save failed and said so, or the copy
was killed: no win was promised), silent (failed without a word) and unstarted (the fault hit the
dynamic loader before any of the game's code ran).
Prints one line per case and the totals; exits 1 if anything was lost or hung."""
import os, pwd, random, signal, subprocess, sys, tempfile, time

BUILD = os.path.abspath(sys.argv[1])
HELPER = os.path.join(BUILD, 'tests/scores/kelvane_save_table')
GAME = os.path.join(BUILD, 'kelvane')
NAME = 'KelvaneResults.txt'
RECORD, TEXT_MAX, ROWS = 201, 200, 10
HANG_S = 20
OLD = [('Old', '5', 'Expert', '999'), ('Older', '6', 'Expert', '998')]
totals = dict(confirmed=0, kept=0, lost=0, hangs=0, told=0, silent=0, unstarted=0)


def record(text):
    data = text.encode('cp1252')
    return bytes([len(data)]) + data + bytes(TEXT_MAX - len(data))


def table_bytes(rows):
    rows = list(rows) + [('Unknown', '0', 'Beginner', '0')] * (ROWS - len(rows))
    return b''.join(record(t) for row in rows for t in row)


def names_in(path):
    if not os.path.isfile(path) or os.path.islink(path):
        return []  # a FIFO would hold this script as it would the game
    try:
        data = open(path, 'rb').read()
    except OSError:
        return []
    names = []
    for row in range(ROWS):
        at = row * 4 * RECORD
        if at + RECORD > len(data):
            break
        names.append(data[at + 1:at + 1 + data[at]].decode('cp1252'))
    return names


def run(args, folder, timeout=HANG_S):
    try:
        p = subprocess.run(args, cwd=folder, capture_output=True, text=True, timeout=timeout)
        if 'error while loading shared libraries' in p.stderr:
            return ['not started'], p.returncode  # the fault hit the dynamic loader, before any game code
        return p.stdout.splitlines(), p.returncode
    except subprocess.TimeoutExpired:
        return None, None


def count(case, folder, wins, outcomes, before=OLD):
    """wins: the names the copies won with; outcomes: their output lines (None: hung). An old win
    is kept if it is in the file, or in a backup of a file the game could not read."""
    names = names_in(os.path.join(folder, NAME))
    backed_up = [n for b in sorted(os.listdir(folder)) if b.startswith(NAME + '.bak')
                 for n in names_in(os.path.join(folder, b))]
    c = dict(confirmed=0, kept=0, lost=0, hangs=0, told=0, silent=0, unstarted=0)
    for win, out in zip(wins, outcomes):
        if out is None:
            c['hangs'] += 1
        elif 'saved' in out:
            c['confirmed' if win in names else 'lost'] += 1
        elif out == ['not started']:
            c['unstarted'] += 1
        elif any(line.startswith('save|') for line in out) or out == ['killed']:
            c['told'] += 1
        else:
            c['silent'] += 1
    for old in before:
        c['kept' if old[0] in names or old[0] in backed_up else 'lost'] += 1
    for k in totals:
        totals[k] += c[k]
    print(f"{case:58} confirmed {c['confirmed']:2}  kept {c['kept']:2}  lost {c['lost']}  hangs {c['hangs']}  "
          f"told {c['told']}  silent {c['silent']}  unstarted {c['unstarted']}")


def folder_with_old():
    folder = tempfile.mkdtemp(prefix='kelvane-hostile.')
    open(os.path.join(folder, NAME), 'wb').write(table_bytes(OLD))
    return folder


def race(copies, kill_one=False):
    folder = folder_with_old()
    wins = [f'W{copies}{i}' for i in range(copies)]
    procs = [subprocess.Popen([HELPER, '--load', '--win', w, os.path.join(folder, NAME)], cwd=folder,
                              stdout=subprocess.PIPE, text=True) for w in wins]
    killed = None
    if kill_one:
        time.sleep(KILL_TIMES.uniform(0, 0.02))
        killed = KILL_TIMES.randrange(copies)
        procs[killed].send_signal(signal.SIGKILL)
    outcomes = []
    for i, p in enumerate(procs):
        try:
            out, _ = p.communicate(timeout=HANG_S)
            outcomes.append(['killed'] if i == killed else out.splitlines())
        except subprocess.TimeoutExpired:
            p.kill()
            outcomes.append(None)
    count(f'{copies} copies racing' + (', one killed with -9' if kill_one else ''), folder, wins, outcomes)


def fault_at_every_call(syscall, error):
    """The fault at call 1, 2, 3 ... of syscall, until a run no longer reaches that call."""
    for n in range(1, 60):
        folder = folder_with_old()
        out, _ = run(['strace', '-f', '-o', '/dev/null', '-e', f'trace={syscall}', '-e',
                      f'inject={syscall}:error={error}:when={n}', HELPER, '--load', '--win', 'Ann',
                      os.path.join(folder, NAME)], folder)
        count(f'{error} at {syscall} call {n}', folder, ['Ann'], [out])
        # A second run with no fault: a failed save must leave a folder the next save can use.
        out, _ = run([HELPER, '--load', '--win', 'Bea', os.path.join(folder, NAME)], folder)
        count(f'  then a clean save', folder, ['Bea'], [out])
        trace = subprocess.run(['strace', '-o', '/dev/stdout', '-e', f'trace={syscall}', HELPER, '--load', '--win',
                                'X', os.path.join(folder_with_old(), NAME)], capture_output=True, text=True).stdout
        if n >= trace.count(syscall + '('):
            break


def planted(what, where):
    folder = folder_with_old()
    target = os.path.join(folder, where)
    if where == NAME:
        os.unlink(target)
    if what == 'fifo':
        os.mkfifo(target)
    elif what == 'folder':
        os.mkdir(target)
    elif what == 'link':
        # Another user's link in a shared folder, to another user's file.
        other = os.path.join(folder, 'someone-elses.txt')
        open(other, 'wb').write(b'not a table')
        os.symlink(other, target)
        nobody = pwd.getpwnam('nobody').pw_uid
        os.lchown(target, nobody, -1)
        os.chown(other, nobody, -1)
        os.chmod(folder, 0o1777)
    before = OLD if where != NAME else []
    out, _ = run([HELPER, '--load', '--win', 'Ann', os.path.join(folder, NAME)], folder)
    count(f'{what} planted as {where}', folder, ['Ann'], [out], before)
    if what == 'link':
        assert open(os.path.join(folder, 'someone-elses.txt'), 'rb').read() == b'not a table', 'written through a link'


def game_ended(how, plant=None):
    """The real game, offscreen, ended by SIGTERM while another copy holds the lock or a FIFO is planted."""
    folder = folder_with_old()
    lock = os.path.join(folder, NAME + '.lock')
    holder = None
    if plant == 'held':
        holder = subprocess.Popen(['flock', '-x', lock, 'sleep', '60'])
        time.sleep(0.2)
    elif plant == 'fifo':
        os.mkfifo(lock)
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen', HOME=folder, XDG_RUNTIME_DIR=folder)
    game = subprocess.Popen([GAME], cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    time.sleep(2)  # up and running its loop
    started = time.monotonic()
    game.send_signal(how)
    try:
        _, errors = game.communicate(timeout=HANG_S)
        took = time.monotonic() - started
        hung = took > 5
    except subprocess.TimeoutExpired:
        game.kill()
        hung, took, errors = True, HANG_S, ''
    if holder:
        holder.kill()
    c_before = totals['hangs']
    count(f'game, {signal.Signals(how).name}, lock {plant or "free"}: {took:.1f} s, status {game.returncode}',
          folder, [], [])
    totals['hangs'] += int(hung)
    if hung:
        print('   ... did not end within 5 s', errors.strip()[-200:])


# Drawn from a fixed start, so that a rerun meets the same kill instants.
KILL_TIMES = random.Random(20261219)
for copies in (2, 3, 5):
    for _ in range(3):
        race(copies)
    for _ in range(3):
        race(copies, kill_one=True)
for syscall, error in (('write', 'ENOSPC'), ('fdatasync', 'EIO'), ('close', 'EDQUOT'), ('flock', 'ENOLCK'),
                       ('rename', 'EIO'), ('openat', 'ENOSPC')):
    fault_at_every_call(syscall, error)
for what in ('fifo', 'folder', 'link'):
    for where in (NAME, NAME + '.lock', NAME + '.bak'):
        planted(what, where)
for how in (signal.SIGTERM, signal.SIGHUP):
    for plant in (None, 'held', 'fifo'):
        game_ended(how, plant)
print(f"total: confirmed {totals['confirmed']}, kept {totals['kept']}, lost {totals['lost']}, "
      f"hangs {totals['hangs']}, told {totals['told']}, silent {totals['silent']}, unstarted {totals['unstarted']}")
sys.exit(1 if totals['lost'] or totals['hangs'] or totals['silent'] else 0)
