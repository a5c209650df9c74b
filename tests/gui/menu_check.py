#!/usr/bin/python3
"""What tests/gui/menu_blackbox_test.sh reads back from the program, checked: the exports of
导出昵称 (GBK, CR LF between nicknames), the CSV of 导出为 CSV, the texts of its message boxes
(from window_text) and the check marks in screenshots of its menus. The character sets
come from the engine's own tables in SOURCE_DIR, never typed here.

Usage: menu_check.py SOURCE_DIR COMMAND ARGUMENT...
  bodies EXPORT POOL COUNT LOW HIGH BLOCKED [REAPPEARING]
      COUNT nicknames of LOW to HIGH characters, all from POOL (default, common, gb2312) less
      BLOCKED; the common and GB2312 pools show more characters than the default one has, the
      default and GB2312 ones some outside the common set; REAPPEARING: characters of which at
      least one must show up
  distinct EXPORT COUNT LENGTH BLOCKED
      COUNT different nicknames of LENGTH characters from the default pool less BLOCKED
  stopped EXPORT COUNT BLOCKED MESSAGE_FILE
      a run of COUNT with compound surnames and one character, stopped by a switch to a prefix:
      fewer nicknames, all different, and the message says how many and how many were missing
  message MESSAGE_FILE KIND ARGUMENT...
      the text of a message box refusing a run: prefix CHARACTER | empty-pool | too-few COUNT
      BLOCKED
  csv CSV EXPORT READINGS PREFIX
      the CSV of the list, with readings (READINGS yes) or without (no): the same nicknames as
      the export of 导出昵称 holds, starting with PREFIX
  about MESSAGE_FILE
      the text of 关于: the program's version (the project's, in CMakeLists.txt) and the data
  wordbodies EXPORT COUNT LOW HIGH
      COUNT nicknames of a compound surname and a body of words of LOW to HIGH characters: each
      body parsed into the words of a pattern of the lexicon (data/words/), and every pattern
      among them
  clean EXPORT COUNT
      COUNT nicknames, none holding a character or word of the built-in list (data/clean/)
  characters POOL
      prints the characters of POOL
  marks PICTURE ITEM_HEIGHT
      prints the items (0 for the top one) of a menu's picture that show a check mark or a
      radio bullet in the column left of their texts
"""
import csv
import io
import re
import subprocess
import sys


def fail(message):
    print('FAIL: ' + message, file=sys.stderr)
    sys.exit(1)


def table_codes(source_dir, name):
    text = open(f'{source_dir}/engine/unihan_tables.cpp', encoding='utf-8').read()
    start = text.index(f'{name}[] = {{')
    return [int(code, 16) for code in re.findall(r'0x([0-9A-Fa-f]{4})', text[start:text.index('};', start)])]


def character(code):
    return bytes([code >> 8, code & 0xFF]).decode('gb18030')


def pools(source_dir):
    common = {character(code) for code in table_codes(source_dir, 'CommonHanzi')}
    gb2312 = {character(code) for code in table_codes(source_dir, 'Gb2312Hanzi')}
    # The window's own pool: both bytes from 0xB0 to 0xDA.
    default = {character(lead << 8 | trail) for lead in range(0xB0, 0xDB) for trail in range(0xB0, 0xDB)}
    if (len(common), len(gb2312), len(default)) != (3500, 6763, 1849):
        fail(f'the pools have {len(common)}, {len(gb2312)} and {len(default)} characters')
    return {'common': common, 'gb2312': gb2312, 'default': default}


def compound_surnames(source_dir):
    text = open(f'{source_dir}/engine/surname_tables.cpp', encoding='utf-8').read()
    table = text[text.index('CompoundSurnameText ='):]
    return set(''.join(re.findall(r'"([^"]*)"', table[:table.index(';')])).split(' '))


def nicknames(path):
    data = open(path, 'rb').read()
    if data.endswith(b'\r\n') or data.startswith(b'\xef\xbb\xbf'):
        fail(f'{path}: a line break after the last nickname, or a byte order mark')
    return data.decode('gbk').split('\r\n') if data else []


def message_text(path):
    return open(path, encoding='utf-8').read()


def bodies(source_dir, export, pool_name, count, low, high, blocked, reappearing=''):
    pool = pools(source_dir)
    names = nicknames(export)
    count, low, high, blocked = int(count), int(low), int(high), set(blocked)
    if len(names) != count:
        fail(f'{export}: {len(names)} nicknames, not {count}')
    if not blocked <= pool[pool_name]:
        fail(f'blocked characters outside the {pool_name} pool prove nothing: {blocked - pool[pool_name]}')
    for name in names:
        if not low <= len(name) <= high:
            fail(f'{export}: "{name}" is not {low} to {high} characters long')
        if not set(name) <= pool[pool_name]:
            fail(f'{export}: "{name}" has characters outside the {pool_name} pool: {set(name) - pool[pool_name]}')
        if set(name) & blocked:
            fail(f'{export}: "{name}" holds the blocked {set(name) & blocked}')
    seen = set(''.join(names))
    if pool_name != 'default' and len(seen) <= len(pool['default']):
        fail(f'{export}: only {len(seen)} different characters, no more than the default pool has')
    outside = seen - pool['common']
    if pool_name != 'common' and not outside:
        fail(f'{export}: no character outside the common set')
    if reappearing and not seen & set(reappearing):
        fail(f'{export}: none of {reappearing} in {len(names)} nicknames')
    print(f'{export}: {len(names)} nicknames, {len(seen)} different characters, {len(outside)} outside the common set')


def weighted(source_dir, name):
    """A table of engine/name_tables.cpp: {character: steps of 32768}."""
    text = open(f'{source_dir}/engine/name_tables.cpp', encoding='utf-8').read()
    start = text.index(f'k{name}Entries[] = {{')
    return {character(int(code, 16)): int(steps)
            for code, steps in re.findall(r'\{0x([0-9A-F]{4}), (\d+)\}', text[start:text.index('};', start)])}


def names(source_dir, export, sex, count, surnames):
    """Nicknames of a single surname and one or two characters of a sex's given names: each in its
    table, a man's or a woman's at a glance (no more of the other sex's heavier characters than
    the tables give, with a quarter more room), and 王 as often as its share, or as one surname
    of 404."""
    own, other = (weighted(source_dir, 'GivenMale'), weighted(source_dir, 'GivenFemale'))[::1 if sex == 'male' else -1]
    shares = weighted(source_dir, 'SurnameShares')
    found = nicknames(export)
    if len(found) != int(count):
        fail(f'{export}: {len(found)} nicknames, not {count}')
    for name in found:
        if name[0] not in shares or not 2 <= len(name) <= 3 or not set(name[1:]) <= own.keys():
            fail(f'{export}: "{name}" is not a surname and one or two characters of {sex} given names')
    body = ''.join(name[1:] for name in found)
    heavier = sum(1 for c in body if other.get(c, 0) > own[c]) / len(body)
    bound = sum(steps for c, steps in own.items() if other.get(c, 0) > steps) / 32768 * 1.25
    if heavier > bound:
        fail(f'{export}: {heavier:.3f} of the characters weigh more in the other sex\'s names, above {bound:.3f}')
    wang = sum(1 for name in found if name[0] == '王') / len(found)
    low, high = (0.06, 0.09) if surnames == 'population' else (0.0, 0.01)
    if not low <= wang <= high:
        fail(f'{export}: 王 begins {wang:.3f} of the nicknames, not {low} to {high} ({surnames})')
    print(f'{export}: {len(found)} nicknames of {sex} names, 王 {wang:.3f}, '
          f'{heavier:.3f} of the characters heavier in the other sex ({bound:.3f} allowed)')


def distinct(source_dir, export, count, length, blocked):
    pool = pools(source_dir)['default'] - set(blocked)
    names = nicknames(export)
    if len(names) != int(count) or len(set(names)) != len(names):
        fail(f'{export}: {len(names)} nicknames, {len(set(names))} of them different; {count} of each were wanted')
    for name in names:
        if len(name) != int(length) or not set(name) <= pool:
            fail(f'{export}: "{name}" is not {length} characters of the default pool less {blocked}')
    print(f'{export}: {len(names)} nicknames, all different')


def words(source_dir, export, pool_name, count, prefix, words_file):
    """Every nickname is the prefix and a body of the pool, and holds none of the words."""
    pool = pools(source_dir)[pool_name]
    blocked = [w for w in open(words_file, encoding='utf-8').read().split('\n') if w]
    names = nicknames(export)
    if len(names) != int(count):
        fail(f'{export}: {len(names)} nicknames, not {count}')
    for name in names:
        if not name.startswith(prefix) or not set(name[len(prefix):]) <= pool:
            fail(f'{export}: "{name}" is not {prefix} and characters of the {pool_name} pool')
        held = [w for w in blocked if w in name]
        if held:
            fail(f'{export}: "{name}" holds the blocked word {held[0]}')
    # What the words would have taken: the share of bodies that start with one of their ends.
    ends = {w[len(prefix)] for w in blocked if w.startswith(prefix)} & pool
    print(f'{export}: {len(names)} nicknames, none holding one of {len(blocked)} words '
          f'(they block {len(ends)} of the {len(pool)} characters after {prefix})')


def stopped(source_dir, export, count, blocked, message):
    pool = pools(source_dir)['default'] - set(blocked)
    heads = compound_surnames(source_dir)
    names, count = nicknames(export), int(count)
    made = len(names)
    if not 0 < made < count:
        fail(f'{export}: {made} nicknames of {count}: the run was not stopped on the way')
    if len(set(names)) != made:
        fail(f'{export}: {made - len(set(names))} repeated nicknames')
    for name in names:
        if not (name[-1] in pool and name[:-1] in heads):
            fail(f'{export}: "{name}" is not a compound surname and one character (a row with the new head?)')
    expected = (f'生成了 {made} 个昵称后停止：不重复：换成“指定前缀”后只能再生成 {len(pool)} 个没有出现过的昵称，'
                f'还差 {count - made} 个。\n')
    if message_text(message) != expected:
        fail(f'the message says {message_text(message)!r}, not {expected!r}')
    print(f'{export}: stopped after {made} of {count} nicknames, all different; the message says so')


def message(source_dir, path, kind, *arguments):
    if kind == 'prefix':
        why = f'指定前缀里的“{arguments[0]}”是屏蔽字。'
    elif kind == 'prefix-word':
        why = f'指定前缀里有屏蔽词“{arguments[0]}”。'
    elif kind == 'empty-pool':
        why = '屏蔽字去掉了字库里所有的字。'
    else:
        count, blocked = arguments
        left = len(pools(source_dir)['default'] - set(blocked))
        why = f'不重复：这些选项只能生成 {left} 个不同的昵称，少于要生成的 {count} 个。'
    expected = why + '\n请修改选项后再生成。\n'
    if message_text(path) != expected:
        fail(f'the message says {message_text(path)!r}, not {expected!r}')
    print(f'the message says: {why}')


def csv_file(source_dir, path, export, readings, prefix):
    data = open(path, 'rb').read()
    if not data.startswith(b'\xef\xbb\xbf'):
        fail(f'{path}: no byte order mark: {data[:16]!r}')
    # Every record on a line of its own, ended by CR LF; the prefix's comma and quote quoted.
    lines = data[3:].split(b'\r\n')
    if lines[-1] != b'' or any(b'\n' in line or b'\r' in line for line in lines):
        fail(f'{path}: records are not lines ended by CR LF')
    records = list(csv.reader(io.StringIO(data[3:].decode('utf-8'), newline='')))
    header = ['序号', '昵称', '拼音'] if readings == 'yes' else ['序号', '昵称']
    if records[0] != header:
        fail(f'{path}: the header is {records[0]}, not {header}')
    rows, names = records[1:], nicknames(export)
    if [row[1] for row in rows if len(row) > 1] != names:
        fail(f'{path}: {len(rows)} rows, not the {len(names)} nicknames of the export: {rows[:3]}')
    for number, row in enumerate(rows, 1):
        if len(row) != len(header) or row[0] != str(number) or not row[1].startswith(prefix):
            fail(f'{path}: row {number} is {row}')
        if readings != 'yes':
            continue
        # Ending with a syllable for each character after the prefix.
        syllables = row[2].split()[-(len(row[1]) - len(prefix)):]
        if len(syllables) != len(row[1]) - len(prefix) or not all(s.isalpha() and s.islower() for s in syllables):
            fail(f'{path}: row {number} reads "{row[2]}", not a syllable for each character of {row[1]}')
    print(f'{path}: {len(rows)} rows, e.g. {rows[0]}')


def about(source_dir, path):
    version = re.search(r'project\(\w+ VERSION ([\d.]+)', open(f'{source_dir}/CMakeLists.txt').read()).group(1)
    text = message_text(path)
    licences = ['LICENSE-Unicode.txt', 'LICENSE-Faker-Python.txt', 'LICENSE-Faker-PHP.txt', 'LICENSE-faker-js.txt']
    if (not text.startswith(f'昵称生成器 {version}\n') or 'Unihan' not in text or '词库' not in text or
            not all(l in text for l in licences)):
        fail(f'关于 says {text!r}; version {version}, Unihan, 词库 and {", ".join(licences)} were expected')
    print(f'关于 says: {text.splitlines()[0]}')


def lexicon_patterns(source_dir):
    """The shipped lexicon's patterns, each a list of places: a set of words, or None for the word
    before again; read from its data by the generator's own reader."""
    sys.path.insert(0, f'{source_dir}/scripts')
    import gen_word_tables
    classes, _, patterns = gen_word_tables.read_lexicon(None, f'{source_dir}/data/words/lexicon-1.txt')
    table, resolved = gen_word_tables.resolve(classes, patterns)
    return [[set(gen_word_tables.place_words(table, mask)) if mask else None for mask in masks]
            for _, masks, _, _ in resolved]


def spells(places, text):
    """Whether the places spell the text, word by word."""
    def rest(at, text, before):
        if at == len(places):
            return text == ''
        if places[at] is None:
            return text.startswith(before) and rest(at + 1, text[len(before):], before)
        return any(text[:n] in places[at] and rest(at + 1, text[n:], text[:n]) for n in range(1, min(len(text), 4) + 1))
    return rest(0, text, None)


def word_bodies(source_dir, export, count, low, high):
    patterns = lexicon_patterns(source_dir)
    heads = compound_surnames(source_dir)
    names, low, high = nicknames(export), int(low), int(high)
    if len(names) != int(count):
        fail(f'{export}: {len(names)} nicknames, not {count}')
    spelled = [0] * len(patterns)
    for name in names:
        bodies = [name[len(h):] for h in heads if name.startswith(h) and low <= len(name) - len(h) <= high]
        found = [i for i, places in enumerate(patterns) if any(spells(places, body) for body in bodies)]
        if not found:
            fail(f'{export}: "{name}" is not a compound surname and a body of words of {low} to {high} characters')
        for i in found:
            spelled[i] += 1
    if min(spelled) == 0:
        fail(f'{export}: no nickname of pattern {spelled.index(0) + 1}')
    print(f'{export}: {len(names)} nicknames, {len(set(names))} different, by pattern {spelled}')


def clean(source_dir, export, count):
    sys.path.insert(0, f'{source_dir}/scripts')
    import gen_clean_tables
    entries = [e for _, _, listed in gen_clean_tables.read_list(f'{source_dir}/data/clean/clean-1.txt') for e in listed]
    names = nicknames(export)
    if len(names) != int(count):
        fail(f'{export}: {len(names)} nicknames, not {count}')
    for name in names:
        held = [e for e in entries if e in name]
        if held:
            fail(f'{export}: "{name}" holds {held[0]}, an entry of the built-in list')
    print(f'{export}: {len(names)} nicknames, none holding one of the {len(entries)} entries')


def characters(source_dir, pool):
    print(''.join(sorted(pools(source_dir)[pool])), end='')


def marks(_, picture, item_height):
    size = subprocess.run(['identify', '-format', '%w %h', picture], capture_output=True, check=True).stdout
    width, height = map(int, size.split())
    data = subprocess.run(['convert', picture, '-depth', '8', 'rgb:-'], capture_output=True, check=True).stdout
    pixel = lambda x, y: data[(y * width + x) * 3:][:3]
    # Inside the frame, each pixel line's own background (an item's highlight is another) at
    # x = 3; a mark is what differs from it between there and the items' texts, at least three
    # lines high (a separator is a line or two).
    lines = [y for y in range(3, height - 3)
             if any(sum(abs(a - b) for a, b in zip(pixel(x, y), pixel(3, y))) > 150 for x in range(4, 18))]
    blobs = []
    for y in lines:
        if blobs and blobs[-1][-1] == y - 1:
            blobs[-1].append(y)
        else:
            blobs.append([y])
    items = sorted({(blob[len(blob) // 2] - 3) // int(item_height) for blob in blobs if len(blob) >= 3})
    print(' '.join(map(str, items)))


commands = {'bodies': bodies, 'distinct': distinct, 'words': words, 'stopped': stopped, 'message': message, 'csv': csv_file,
            'about': about, 'characters': characters, 'marks': marks, 'names': names, 'wordbodies': word_bodies, 'clean': clean}
commands[sys.argv[2]](sys.argv[1], *sys.argv[3:])
