// The call graph reader that picks the functions asyncify instruments: small
// modules in the text binaryen's wasm-dis prints, one path to a wait each.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { listEntry, readCallGraph, unescapeName, waitingFunctions } from '../tools/waiting_functions.mjs';

// A module: the sleep import, the exception wrapper invoke_vi, a table and
// the given functions (each [name, header rest, body lines]).
function module(functions, table = []) {
  const lines = [
    '(module',
    ' (type $i32_=>_none (func (param i32)))',
    ' (import "env" "emscripten_sleep" (func $emscripten_sleep (param i32)))',
    ' (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))',
    ' (import "env" "legalimport$invoke_vij" (func $legalimport$invoke_vij (param i32 i32 i32 i32)))',
    ' (table $0 10 10 funcref)',
    ` (elem (i32.const 1)${table.map((t) => ` ${t}`).join('')})`,
  ];
  for (const [name, header, body] of functions) {
    lines.push(` (func ${name}${header ? ' ' + header : ''}`);
    for (const b of body) lines.push(`  ${b}`);
    lines.push(' )');
  }
  lines.push(')');
  return lines.join('\n');
}

const SLEEPER = ['$sleeper', '(param $0 i32)', ['(call $emscripten_sleep', ' (local.get $0)', ')']];
const OTHER_VOID_I32 = ['$quiet', '(param $0 i32)', ['(nop)']];

function waits(wat, lists) {
  return waitingFunctions(readCallGraph(wat), lists);
}

describe('the functions that can reach a wait', () => {
  const cases = [
    {
      what: 'direct calls, through every caller up to main',
      functions: [SLEEPER, ['$middle', '', ['(call $sleeper', ' (i32.const 1)', ')']],
                  ['$main', '(result i32)', ['(call $middle)', '(i32.const 0)']],
                  ['$unrelated', '', ['(call $quiet', ' (i32.const 2)', ')']], OTHER_VOID_I32],
      waiting: ['main', 'middle', 'sleeper'],
    },
    {
      what: 'an exception wrapper given a constant calls the table entry it names',
      table: ['$quiet', '$sleeper'],
      functions: [SLEEPER, OTHER_VOID_I32,
                  ['$guarded', '', ['(call $invoke_vi', ' (i32.const 2)', ' (i32.const 5)', ')']],
                  ['$guarded_quiet', '', ['(call $invoke_vi', ' (i32.const 1)', ' (i32.const 5)', ')']]],
      waiting: ['guarded', 'sleeper'],
    },
    {
      what: 'a pointer call in a function that calls back reaches each entry of its signature',
      table: ['$quiet', '$sleeper', '$other_signature'],
      lists: { through: ['call_back(*'] },
      functions: [SLEEPER, OTHER_VOID_I32, ['$other_signature', '(result i32)', ['(i32.const 0)']],
                  ['$call_back\\28int\\29', '(param $0 i32)',
                   ['(call_indirect (type $i32_=>_none)', ' (i32.const 0)', ' (local.get $0)', ')']],
                  ['$user', '', ['(call $call_back\\28int\\29', ' (i32.const 2)', ')']]],
      waiting: ['call_back(int)', 'sleeper', 'user'],
    },
    {
      what: 'a wrapper given a pointer, in a function that calls back, by the wrapper\'s signature',
      table: ['$sleeper'],
      lists: { through: ['hook'] },
      functions: [SLEEPER,
                  ['$hook', '(param $0 i32)', ['(call $invoke_vi', ' (local.get $0)', ' (i32.const 0)', ')']]],
      waiting: ['hook', 'sleeper'],
    },
    {
      what: 'a pointer call declared as never waiting adds no edge',
      table: ['$sleeper'],
      lists: { never: ['vga16::raster::*'] },
      functions: [SLEEPER,
                  ['$vga16::raster::fill', '(param $0 i32)',
                   ['(call_indirect (type $i32_=>_none)', ' (i32.const 0)', ' (local.get $0)', ')']]],
      waiting: ['sleeper'],
    },
    {
      what: 'a pointer call of a signature no waiting entry has needs no decision',
      table: ['$sleeper', '$other_signature'],
      functions: [SLEEPER, ['$other_signature', '(result i32)', ['(i32.const 0)']],
                  ['$caller', '(result i32)',
                   ['(call_indirect (type $none_=>_i32)', ' (i32.const 2)', ')']]],
      waiting: ['sleeper'],
    },
  ];
  for (const { what, functions, table, lists, waiting } of cases) {
    test(what, () => {
      const found = waits(module(functions, table), lists);
      assert.deepEqual(found, { waiting, undecided: [] });
    });
  }

  test('an undeclared pointer call that could reach a wait is reported, not guessed', () => {
    const wat = module([SLEEPER, OTHER_VOID_I32,
                        ['$dispatch\\28\\29', '(param $0 i32)',
                         ['(call_indirect (type $i32_=>_none)', ' (i32.const 0)', ' (local.get $0)', ')']],
                        ['$legal', '', ['(call $legalimport$invoke_vij', ' (local.get $0)', ')']]],
                       ['$sleeper', '$quiet']);
    const { waiting, undecided } = waits(wat);
    assert.deepEqual(waiting, ['sleeper']);
    assert.deepEqual(undecided, [{ site: 'dispatch()', type: '$i32_=>_none' }]);
  });

  test('a legalised wrapper of 64-bit arguments calls the entries of its own signature', () => {
    const wat = module([SLEEPER, ['$wide', '(param $0 i32) (param $1 i64)', ['(call $sleeper', ' (local.get $0)', ')']],
                        ['$hook', '', ['(call $legalimport$invoke_vij', ' (local.get $0)', ' (i32.const 0)', ')']]],
                       ['$sleeper', '$wide']);
    assert.deepEqual(waits(wat, { through: ['hook'] }).waiting, ['hook', 'sleeper', 'wide']);
  });
});

describe('names in the list asyncify takes', () => {
  const cases = [
    ['vga16::Line(int, int, int, int)', 'vga16::Line(int, int, int, int)'],
    ['f(std::vector<int, std::alloc<int> >&)', 'f(std::vector<int, std::alloc<int> >&)'],
    // Unmatched brackets: the longest plain run between wildcards.
    ['decltype(static_cast<void (*&>(fp)()) std::__2::__invoke<void (*&)()>(void (*&)())',
     '* std::__2::__invoke*'],
    ['bool std::operator<(a const&, a const&)', '*bool std::operator*'],
  ];
  for (const [name, entry] of cases) {
    test(name, () => assert.equal(listEntry(name), entry));
  }

  test('escaped names read back as the name section holds them', () => {
    assert.equal(unescapeName('$vga16::Delay\\28unsigned\\20short\\29'), 'vga16::Delay(unsigned short)');
  });
});
