// Sprintova's engine for JavaScript, in a browser or under node: one run
// from two times, or a whole log of time slips, answered as sprintova-slips
// answers them, digit for digit. Nothing leaves the machine: the engine is
// WebAssembly inside sprintova-engine.js, beside this file.
//
//   import { estimate, estimateLog } from './sprintova.mjs';
//   const run = await estimate('60-1320', '1.50', '10.00', { checks: 'dialogue' });
//   const log = await estimateLog(text, { format: 'csv', pair: 'auto', checks: 'dialogue',
//                                        delimiter: ',' });

// The pairs of figures, by the names sprintova-slips gives them, with the
// marks they are made of: the dialogue's four pairs of times in its order,
// then the elapsed time with the trap speed at one finish line. `columns`
// are the log's columns that hold them; `unit` is the second figure's.
const pairs = [
  { name: '60-330', first: '60 ft', second: '330 ft', columns: ['60ft', '330ft'], unit: 's' },
  { name: '60-660', first: '60 ft', second: '1/8 mile', columns: ['60ft', '660ft'], unit: 's' },
  { name: '60-1320', first: '60 ft', second: '1/4 mile', columns: ['60ft', '1320ft'], unit: 's' },
  { name: '660-1320', first: '1/8 mile', second: '1/4 mile', columns: ['660ft', '1320ft'], unit: 's' },
  { name: '1320-1320mph', first: '1/4 mile', second: '1/4 mile trap', columns: ['1320ft', '1320mph'],
    unit: 'mph' },
  { name: '660-660mph', first: '1/8 mile', second: '1/8 mile trap', columns: ['660ft', '660mph'],
    unit: 'mph' },
];

// The sets of checks, by the names --checks gives them.
const checks = [
  { name: 'dialogue', label: "the dialogue's: the 60 ft and ratio windows" },
  { name: 'model', label: "the model's, for fast cars: no windows" },
];

// The way past each refusal, by the rule its note names, under each set of
// checks; none where no set of checks takes the pair.
const waysPast = {
  dialogue: {
    '60 ft window': 'the checks for fast cars take it',
    'ratio window': 'the checks for fast cars take it',
  },
  model: {
    'grid edge': "the dialogue's checks take it, with a note",
  },
};

const kStatus = { answered: 0, badInput: 1, error: 2 };
const kPart = { answer: 0, messages: 1, runPicture: 2, summaryPicture: 3, rows: 4, tallies: 5 };

let engine = null;

// The engine, loaded once: already there where a page or worker loaded
// sprintova-engine.js as a script, else loaded beside this module.
async function loadEngine() {
  if (engine) return engine;
  let create = globalThis.createSprintovaEngine;
  if (!create && typeof process === 'object' && process.versions && process.versions.node) {
    const { createRequire } = await import('node:module');
    create = createRequire(import.meta.url)('./sprintova-engine.js');
  } else if (!create) {
    const url = new URL('./sprintova-engine.js', import.meta.url).href;
    if (typeof importScripts === 'function') {
      importScripts(url);
    } else {
      await new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = url;
        script.onload = resolve;
        script.onerror = () => reject(new Error(`cannot load ${url}`));
        document.head.append(script);
      });
    }
    create = globalThis.createSprintovaEngine;
  }
  engine = await create({ onRows: (rows) => engine && engine.onProgress && engine.onProgress(rows) });
  return engine;
}

// Runs `call` with each of `texts` as a C string (bytes as they are, for a
// Uint8Array), freed afterwards.
function withStrings(module, texts, call) {
  const pointers = [];
  const lengths = [];
  try {
    for (const text of texts) {
      const bytes = typeof text === 'string' ? new TextEncoder().encode(text) : text;
      const pointer = module._malloc(bytes.length + 1);
      if (!pointer) throw new RangeError('out of memory');
      module.HEAPU8.set(bytes, pointer);
      module.HEAPU8[pointer + bytes.length] = 0;
      pointers.push(pointer);
      lengths.push(bytes.length);
    }
    return call(pointers, lengths);
  } finally {
    for (const pointer of pointers) module._free(pointer);
  }
}

function part(module, which) {
  const size = module._sprintova_part_size(which);
  const bytes = module.HEAPU8.slice(module._sprintova_part(which), module._sprintova_part(which) + size);
  return bytes;
}

function partText(module, which) {
  return new TextDecoder().decode(part(module, which));
}

// The lines sprintova-slips writes on standard error, without its name.
function accountLines(messages) {
  return messages
    .split('\n')
    .filter((line) => line !== '')
    .map((line) => line.replace(/^sprintova-slips: /, ''));
}

// The records of a CSV answer, each an array of its cells (quotes doubled
// inside quoted cells), fields between `delimiter`; at most `most`.
function csvRecords(text, delimiter = ',', most = Infinity) {
  const records = [];
  let record = [];
  let cell = '';
  let quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        cell += '"';
        ++i;
      } else if (c === '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === delimiter) {
      record.push(cell);
      cell = '';
    } else if (c === '\n') {
      record.push(cell);
      records.push(record);
      record = [];
      cell = '';
      if (records.length >= most) break;
    } else if (c !== '\r') {
      cell += c;
    }
  }
  return records;
}

function checksNumber(name) {
  if (name !== 'dialogue' && name !== 'model') throw new RangeError(`no checks named ${name}`);
  return name === 'model' ? 1 : 0;
}

// One run from the two times of `pair`, as typed ("1.50", "10.00"): the
// row sprintova-slips answers for them.
//   status   'estimated', 'refused', 'missing' or 'bad input'
//   note     the row's note: why it was refused, what a cell lacks, or the
//            grid-edge note of an estimate
//   figures  every estimated figure by its column name ("est_60ft"), as
//            the answer's text writes it ("1.5007195"); {} unless estimated
//   miss     the fit's miss, in s, or in mph for a time and trap pair:
//            { column: 'fit_miss', text: '0.0007195473', unit: 's' }
//   refusal  for a refused run: { rule: '60 ft window', wayPast } where
//            wayPast says what takes the pair, or is null
//   picture  the run's picture as SVG text, or null
async function estimate(pair, first, second, { checks: checkSet = 'dialogue' } = {}) {
  if (!pairs.some((p) => p.name === pair)) throw new RangeError(`no pair named ${pair}`);
  const module = await loadEngine();
  const status = withStrings(module, [pair, String(first), String(second)], ([p, a, b]) =>
    module._sprintova_estimate(p, a, b, checksNumber(checkSet)),
  );
  if (status === kStatus.error) throw new Error(accountLines(partText(module, kPart.messages)).join('\n'));
  const [header, row] = csvRecords(partText(module, kPart.answer));
  const cell = (name) => row[header.indexOf(name)];
  const result = {
    status: cell('status'),
    note: cell('note'),
    figures: {},
    miss: null,
    refusal: null,
    picture: null,
  };
  header.forEach((name, i) => {
    if (name.startsWith('est_') && row[i] !== '') result.figures[name] = row[i];
    if (name === 'fit_miss' && row[i] !== '') {
      result.miss = { column: name, text: row[i], unit: pairs.find((p) => p.name === pair).unit };
    }
  });
  if (result.status === 'refused') {
    const rule = result.note.split(': ')[1] || '';
    result.refusal = { rule, wayPast: waysPast[checkSet][rule] || null };
  }
  const picture = partText(module, kPart.runPicture);
  if (picture) result.picture = picture;
  return result;
}

// A log's options checked, as the engine's calls take them after the log's
// text and length: its name, format, pair, checks and delimiter.
function logArguments({ format = 'csv', pair = 'auto', checks: checkSet = 'dialogue', delimiter = ',',
  name = 'log' } = {}) {
  if (format !== 'csv' && format !== 'json') throw new RangeError(`no format named ${format}`);
  if (pair !== 'auto' && !pairs.some((p) => p.name === pair)) throw new RangeError(`no pair named ${pair}`);
  if (![',', ';', '\t'].includes(delimiter)) throw new RangeError('the delimiter is one of , ; and tab');
  return { strings: [name, format, pair], numbers: [checksNumber(checkSet), delimiter.charCodeAt(0)] };
}

// Calls the engine's `call` on the log `text` with `options`, then the
// further `numbers` and `buffers` (each buffer passed as its place and
// length), telling `onProgress` the rows answered so far.
async function runLog(call, text, options, onProgress, { numbers: more = [], buffers = [] } = {}) {
  const { strings, numbers } = logArguments(options);
  const module = await loadEngine();
  module.onProgress = onProgress;
  try {
    return {
      module,
      status: withStrings(module, [text, ...strings, ...buffers], (pointers, lengths) => {
        const [t, n, f, p, ...places] = pointers;
        const extra = places.flatMap((pointer, i) => [pointer, lengths[4 + i]]);
        return module[call](t, lengths[0], n, f, p, ...numbers, ...more, ...extra);
      }),
    };
  } finally {
    module.onProgress = null;
  }
}

function logAnswer(module, status, bytes) {
  const summary = partText(module, kPart.summaryPicture);
  return {
    status,
    answer: bytes ? part(module, kPart.answer) : partText(module, kPart.answer),
    account: accountLines(partText(module, kPart.messages)),
    summaryPicture: summary || null,
  };
}

// A whole log (text, or its bytes as a Uint8Array) answered as
// sprintova-slips answers it with the same options:
//   status          its exit status: 0 answered, 1 some cell is no number,
//                   2 no answer (the log is no CSV, no column is recognised)
//   answer          the answer's text, byte for byte the program's (a
//                   Uint8Array when `bytes` is asked for)
//   account         the lines the program writes on standard error, without
//                   its name: the account, or why there is no answer
//   summaryPicture  the picture of the log's errors as SVG text, or null
// `name` names the log in messages; `onProgress(rows)` is told as rows are
// answered.
async function estimateLog(text, options = {}) {
  const { module, status } = await runLog('_sprintova_estimate_log', text, options, options.onProgress);
  return logAnswer(module, status, options.bytes);
}

// A log answered in parts, each part perhaps in a worker of its own, as
// sprintova-slips spreads its rows over its threads: estimateLogRows
// answers rows `first` to `end` - 1 (from 0; `end` null for the last) of
// the log, and joinLogRows answers the whole log with the parts' rows, in
// order, giving what estimateLog gives, byte for byte. Both take the
// options of estimateLog. A part is { status, rows, tallies }: its rows'
// texts and tallies (what the account takes of each row), as bytes;
// `onProgress(rows)` is told of the part's rows answered so far.
async function estimateLogRows(text, first, end, options = {}) {
  const onProgress = options.onProgress
    ? (rows) => options.onProgress(Math.max(0, Math.min(rows, end === null ? rows : end) - first))
    : null;
  const { module, status } = await runLog('_sprintova_estimate_log_rows', text, options, onProgress,
    { numbers: [first, end === null ? -1 : end] });
  return { status, rows: part(module, kPart.rows), tallies: part(module, kPart.tallies) };
}

function joined(arrays) {
  const all = new Uint8Array(arrays.reduce((size, a) => size + a.length, 0));
  let at = 0;
  for (const a of arrays) {
    all.set(a, at);
    at += a.length;
  }
  return all;
}

async function joinLogRows(text, answeredParts, options = {}) {
  const { module, status } = await runLog('_sprintova_join_log_rows', text, options, options.onProgress,
    { buffers: [joined(answeredParts.map((p) => p.rows)), joined(answeredParts.map((p) => p.tallies))] });
  return logAnswer(module, status, options.bytes);
}

export { estimate, estimateLog, estimateLogRows, joinLogRows, csvRecords, pairs, checks };
