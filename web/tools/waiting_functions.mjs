// The functions of a web program that can reach a wait, read off its call
// graph: only these need the asynchronous unwinding (asyncify), which makes
// every function it instruments larger and slower.
//
// The graph comes from the program linked without asyncify and with its
// function names (binaryen's wasm-dis prints it as text). An edge goes from a
// function to every function it may call:
//   - a direct call: its target;
//   - a call through an exception wrapper (invoke_<sig>) whose first argument
//     is a constant: the table entry it names;
//   - any other call through a pointer (call_indirect, or a wrapper given a
//     pointer), in a function the caller declares as calling back ("through"
//     patterns): every table entry of the signature called.
// A pointer call elsewhere whose signature is that of a table entry that can
// wait is an error unless it is declared as calling nothing that waits
// ("never" patterns): so a new way to reach a wait is never missed silently.
//
//   node waiting_functions.mjs PROGRAM.wasm LIST.txt [--through PATTERN]... [--never PATTERN]...
// writes the names, one a line, as emscripten's ASYNCIFY_ONLY takes them;
// a pattern is a function name where * stands for any text.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

// The import that suspends the program: the sleep that gives the browser its
// turn. (The file sync that emscripten also lists never waits on the memory
// file system the pages use: it resumes at once, without unwinding.)
export const WAITING_IMPORTS = ['emscripten_sleep'];

const LETTER_TYPES = { v: 'none', i: 'i32', j: 'i64', f: 'f32', d: 'f64' };

// A wrapper's letters name the signature of the function it calls, result
// first: "vii" as wasm-dis names the type is "$i32_i32_=>_none".
function typeOfLetters(letters) {
  const params = [...letters.slice(1)].map((l) => LETTER_TYPES[l]);
  return `$${params.length ? params.join('_') : 'none'}_=>_${LETTER_TYPES[letters[0]]}`;
}

// The type name of a function from its header line's params and result.
function typeOfHeader(line) {
  const params = [];
  for (const m of line.matchAll(/\(param((?: \$[^ )]+)?(?: [if](?:32|64))+)\)/g))
    params.push(...m[1].trim().split(' ').filter((t) => !t.startsWith('$')));
  const result = /\(result ([^)]+)\)/.exec(line);
  return `$${params.length ? params.join('_') : 'none'}_=>_${result ? result[1].replace(/ /g, '_') : 'none'}`;
}

// The exception wrapper's signature letters for an import name, or null.
function invokeLetters(name) {
  const m = /^\$(?:legalimport\$)?invoke_([vijfd]+)$/.exec(name);
  return m ? m[1] : null;
}

// Reads the module's text: its functions with their types and callees, the
// imports, and the table.
export function readCallGraph(wat) {
  const functions = new Map();  // name -> { type, calls: Set, indirect: Set of types, table: Set of indices }
  const imports = new Set();
  const table = [];  // index -> function name
  const lines = wat.split('\n');
  let current = null;
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    let m;
    if ((m = /^ \(import "[^"]*" "[^"]*" \(func (\$\S+)/.exec(line))) {
      imports.add(m[1]);
    } else if ((m = /^ \(func (\$\S+)/.exec(line))) {
      current = { type: typeOfHeader(line), calls: new Set(), indirect: new Set(), entries: new Set() };
      functions.set(m[1], current);
    } else if ((m = /^ \(elem \(i32\.const (\d+)\)((?: \$\S+)*)\)?$/.exec(line))) {
      const start = Number(m[1]);
      m[2].trim().split(' ').filter(Boolean).forEach((f, k) => { table[start + k] = f.replace(/\)$/, ''); });
    } else if (current && (m = /^\s+\((?:return_)?call (\$[^\s)]+)/.exec(line))) {
      const callee = m[1];
      const letters = invokeLetters(callee);
      if (letters) {
        const first = /^\s+\(i32\.const (\d+)\)/.exec(lines[i + 1] || '');
        if (first) current.entries.add(Number(first[1]));
        else current.indirect.add(typeOfLetters(letters));
      } else {
        current.calls.add(callee);
      }
    } else if (current && (m = /\((?:return_)?call_indirect (?:\$\S+ )?\(type (\$[^)]+)\)/.exec(line))) {
      current.indirect.add(m[1]);
    }
  }
  return { functions, imports, table };
}

// Whether the name (as the text shows it) matches one of the patterns.
function matchesAny(name, patterns) {
  const plain = unescapeName(name);
  return patterns.some((p) => new RegExp(
    '^' + p.split('*').map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&')).join('.*') + '$',
    's').test(plain));
}

// The functions that can reach a waiting import: { waiting: sorted names,
// undecided: [{ site, type }] pointer calls neither declared as calling back
// nor as never waiting whose signature is that of a table entry that waits }.
export function waitingFunctions(graph, { through = [], never = [], waitingImports = WAITING_IMPORTS } = {}) {
  const { functions, table } = graph;
  const byType = new Map();
  for (const name of new Set(table.filter(Boolean))) {
    const f = functions.get(name);
    if (!f) continue;
    if (!byType.has(f.type)) byType.set(f.type, []);
    byType.get(f.type).push(name);
  }
  const callers = new Map();
  const edge = (from, to) => {
    if (!callers.has(to)) callers.set(to, new Set());
    callers.get(to).add(from);
  };
  const pointerSites = [];
  for (const [name, f] of functions) {
    for (const c of f.calls) edge(name, c);
    for (const k of f.entries) if (table[k]) edge(name, table[k]);
    if (!f.indirect.size) continue;
    if (matchesAny(name, through)) {
      for (const t of f.indirect) for (const target of byType.get(t) || []) edge(name, target);
    } else if (!matchesAny(name, never)) {
      for (const t of f.indirect) pointerSites.push({ site: name, type: t });
    }
  }
  // A walk back from the waiting imports along the callers.
  const waiting = new Set();
  const todo = waitingImports.map((n) => `$${n}`);
  while (todo.length) {
    for (const caller of callers.get(todo.pop()) || []) {
      if (!waiting.has(caller)) {
        waiting.add(caller);
        todo.push(caller);
      }
    }
  }
  const waitingTypes = new Set([...byType].filter(([, names]) => names.some((n) => waiting.has(n)))
                                          .map(([t]) => t));
  return {
    waiting: [...waiting].map(unescapeName).sort(),
    undecided: pointerSites.filter(({ type }) => waitingTypes.has(type))
                           .map(({ site, type }) => ({ site: unescapeName(site), type })),
  };
}

// A name as the text shows it ("$a\20b\28\29") back to the name section's ("a b()").
export function unescapeName(name) {
  return name.replace(/^\$/, '').replace(/\\([0-9a-f]{2})/g, (_, h) => String.fromCharCode(parseInt(h, 16)));
}

// A name as an entry of asyncify's list, which splits at commas and rejoins
// the pieces while their brackets ((), <>, [], {}) are open: some demangled
// names leave one open (operator<, template arguments in decltype). In those,
// the longest run without a bracket or comma stands between wildcards: it
// matches the name still (and at most a few like it, instrumented to no harm).
export function listEntry(name) {
  let depth = 0;
  for (const c of name) depth += '(<[{'.includes(c) ? 1 : ')>]}'.includes(c) ? -1 : 0;
  if (depth === 0) return name;
  const runs = name.split(/[()<>[\]{},]/);
  return `*${runs.reduce((a, b) => (b.length > a.length ? b : a))}*`;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const [wasm] = args;
  let out = args[1];
  const through = [], never = [];
  for (let i = 2; i < args.length; i += 2) {
    if (args[i] === '--through') through.push(args[i + 1]);
    else if (args[i] === '--never') never.push(args[i + 1]);
    else out = undefined;
  }
  if (!wasm || !out || args.length % 2) {
    console.error('usage: node waiting_functions.mjs PROGRAM.wasm LIST.txt [--through PATTERN]... [--never PATTERN]...');
    process.exit(2);
  }
  const wat = execFileSync(process.env.WASM_DIS || 'wasm-dis', [wasm],
                           { maxBuffer: 1 << 30, encoding: 'utf8' });
  const { waiting, undecided } = waitingFunctions(readCallGraph(wat), { through, never });
  if (undecided.length) {
    console.error(`${wasm}: calls through a pointer that may reach a wait; declare each as ` +
                  'calling back (--through) or as never waiting (--never):');
    for (const { site, type } of undecided) console.error(`  ${site}  (${type})`);
    process.exit(1);
  }
  if (!waiting.includes('main')) {
    console.error(`${wasm}: main reaches no wait: the call graph was not read`);
    process.exit(1);
  }
  fs.writeFileSync(`${out}.tmp`, waiting.map(listEntry).join('\n') + '\n');
  fs.renameSync(`${out}.tmp`, out);
}
