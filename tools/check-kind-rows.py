#!/usr/bin/env python3
"""Checks that every widgetset's table of kinds has a row for every kind, in the kinds' order:
    check-kind-rows.py ControlKind.h TABLE.cpp... [--stamp FILE]
Each widgetset's table is checked by its compiler only where that widgetset builds; this reads
them all, so that a kind left out of one widgetset's table fails the build on every platform.
The kinds come from ControlKind.h as the form generator reads them (form-table.py). With
--stamp, FILE is written once every table has passed, for the build to depend on.
"""
import importlib.util
import os
import re
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
TABLE = re.compile(r'\bkKinds\[\]\s*=\s*\{(.*?)\n\};', re.S)
ROW_KIND = re.compile(r'\.Kind\s*=\s*TControlKind::(\w+)')


def form_table():
    spec = importlib.util.spec_from_file_location('form_table',
                                                  os.path.join(TOOLS, 'form-table.py'))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def problems(path, kinds):
    """What is wrong with the table of kinds in path: each a line naming the file."""
    try:
        with open(path, encoding='utf-8') as source:
            text = source.read()
    except OSError as error:
        return ['%s: %s' % (path, error.strerror)]
    table = TABLE.search(text)
    if not table:
        return ['%s: no table of kinds (kKinds)' % path]
    rows = ROW_KIND.findall(re.sub(r'//[^\n]*', '', table.group(1)))
    found = ['%s: no row for the kind %s' % (path, kind) for kind in kinds if kind not in rows]
    found += ['%s: a row for %s, which is no kind' % (path, kind)
              for kind in rows if kind not in kinds]
    if not found and rows != kinds:
        found.append('%s: the rows are not in the kinds\' order (%s)' % (path, ', '.join(kinds)))
    return found


def main(argv):
    stamp = None
    if len(argv) >= 2 and argv[-2] == '--stamp':
        stamp, argv = argv[-1], argv[:-2]
    if len(argv) < 3:
        sys.exit('usage: check-kind-rows.py ControlKind.h TABLE.cpp... [--stamp FILE]')
    tool = form_table()
    try:
        kinds = [kind for kind, _, _ in tool.kind_rows(argv[1])]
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
