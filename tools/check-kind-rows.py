#!/usr/bin/env python3
"""Checks that every widgetset's table of kinds has a row for every kind, in the kinds' order,
and that each row names what its compiler would refuse it without:
    check-kind-rows.py ControlKind.h TABLE.cpp... [--stamp FILE]
Each widgetset's table is checked by its compiler only where that widgetset builds; this reads
them all, so that a kind left out of one widgetset's table fails the build on every platform. A
row names every member its row type (TABLE.h beside it) declares Required, and a default action
(DefaultAction, where the row type has one) exactly for the kinds whose component row says a
reader's action clicks them. The kinds come from ControlKind.h as the form generator reads them
(form-table.py). With --stamp, FILE is written once every table has passed, for the build to
depend on.
"""
import os
import re
import runpy
import sys
import types

TOOLS = os.path.dirname(os.path.abspath(__file__))
TABLE = re.compile(r'\bkKinds\[\]\s*=\s*\{(.*?)\n\};', re.S)
ROW_START = re.compile(r'\{\s*\.Kind\s*=\s*TControlKind::')
NAMED = re.compile(r'\.(\w+)\s*=')
REQUIRED = re.compile(r'\bRequired<[^;]*>\s*(\w+)\s*;')


def form_table():
    """The form generator's functions, from its file beside this one (its name is no module's)."""
    return types.SimpleNamespace(**runpy.run_path(os.path.join(TOOLS, 'form-table.py')))


def text_of(path):
    with open(path, encoding='utf-8') as source:
        return source.read()


def problems(path, kinds):
    """What is wrong with the table of kinds in path (kinds: the kinds' rows of ControlKind.h):
    each a line naming the file."""
    row_type = os.path.splitext(path)[0] + '.h'
    try:
        text, declared = text_of(path), text_of(row_type)
    except OSError as error:
        return ['%s: %s' % (error.filename, error.strerror)]
    table = TABLE.search(text)
    if not table:
        return ['%s: no table of kinds (kKinds)' % path]
    rows = []  # (kind, the members its row names)
    for row in ROW_START.split(re.sub(r'//[^\n]*', '', table.group(1)))[1:]:
        kind = re.match(r'\w+', row).group(0)
        rows.append((kind, set(NAMED.findall(row)) | {'Kind'}))
    order = [kind for kind, _, _ in kinds]
    named = [kind for kind, _ in rows]
    found = ['%s: no row for the kind %s' % (path, kind) for kind in order if kind not in named]
    found += ['%s: a row for %s, which is no kind' % (path, kind)
              for kind in named if kind not in order]
    if not found and named != order:
        found.append('%s: the rows are not in the kinds\' order (%s)' % (path, ', '.join(order)))
    required = REQUIRED.findall(declared)
    clicks = {kind for kind, _, members in kinds if members.get('ReaderClicks') == 'true'}
    has_action = re.search(r'\bDefaultAction\s*=', declared) is not None
    for kind, members in rows:
        found += ['%s: the row of %s names no %s' % (path, kind, member)
                  for member in required if member not in members]
        if has_action and ('DefaultAction' in members) != (kind in clicks):
            found.append('%s: the row of %s %s' % (path, kind, (
                'names no DefaultAction, though a reader\'s action clicks it' if kind in clicks
                else 'names a DefaultAction, though no reader\'s action clicks it')))
    return found


def main(argv):
    stamp = None
    if len(argv) >= 2 and argv[-2] == '--stamp':
        stamp, argv = argv[-1], argv[:-2]
    if len(argv) < 3:
        sys.exit('usage: check-kind-rows.py ControlKind.h TABLE.cpp... [--stamp FILE]')
    tool = form_table()
    try:
        kinds = tool.kind_rows(argv[1])
    except tool.FormError as error:
        sys.exit(str(error))
    found = [line for path in argv[2:] for line in problems(path, kinds)]
    if found:
        sys.exit('\n'.join(found))
    if stamp:
        with open(stamp, 'w', encoding='utf-8') as out:
            out.write('%d kinds in %d tables\n' % (len(kinds), len(argv) - 2))


if __name__ == '__main__':
    main(sys.argv)
