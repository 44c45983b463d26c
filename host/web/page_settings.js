// The page's settings: read from the address (its query, and its fragment for scripts too long
// for a query), checked as the command line checks its options, and written back into an
// address. A setting the page cannot use is left out with one line that says why, in the words of
// the page's controls; keys the page does not know (those that sharing sites add) are ignored.
'use strict';

(function (global) {
  // The limits of the command line: a script of 4 MB; the page keeps each screenshot moment's
  // screen in memory (about 1 MB each with its copies), so it takes at most this many.
  var MAX_SCRIPT_BYTES = 4 * 1024 * 1024;
  var MAX_SHOT_MOMENTS = 100;
  var MAX_SECONDS = 1e6;

  var ADAPTERS = ['et4000', 'et3000', 'cirrus', 'paradise', 'ahead', 'trident', 'genoa', 'poach', 'ati', 'vesa', 'vga'];
  var BUSES = ['isa8', 'isa', 'vlb', 'pci', 'max'];
  var CPUS = ['386', '486', 'pentium', 'host'];
  var VRAM_KB = ['256', '512', '1024', '2048', '4096', '8192'];
  var PICTURES = ['present', 'missing', 'broken'];

  // Every setting: its key, the name the page gives it, and how its value is read. A map
  // without a prototype, so that keys such as "constructor" or "__proto__" are simply unknown.
  var SETTINGS = new Map([
    ['playground', { name: 'Program: Playground', kind: 'switch' }],
    ['virtual-time', { name: 'Time: virtual', kind: 'switch' }],
    ['fast', { name: 'Time: as fast as it goes', kind: 'switch' }],
    ['real-time', { name: 'Time: real', kind: 'switch' }],
    ['no-vbe', { name: 'No VESA BIOS', kind: 'switch' }],
    ['no-mouse', { name: 'No mouse', kind: 'switch' }],
    ['adapter', { name: 'Adapter', kind: 'choice', choices: ADAPTERS }],
    ['speed', { name: 'Bus', kind: 'bus' }],
    ['cpu', { name: 'CPU', kind: 'choice', choices: CPUS }],
    ['vram-kb', { name: 'Video memory (vram-kb)', kind: 'choice', choices: VRAM_KB }],
    ['picture', { name: 'Picture', kind: 'choice', choices: PICTURES }],
    ['timeout', { name: 'Time limit (timeout)', kind: 'seconds' }],
    ['screenshot-at', { name: 'Screenshot moments (screenshot-at)', kind: 'moments' }],
    ['script', { name: 'Script', kind: 'script' }],
  ]);
  var ON = ['', '1', 'true', 'on', 'yes'];
  var OFF = ['0', 'false', 'off', 'no'];
  var NUMBER = /^(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

  function seconds(text) {
    return NUMBER.test(text) ? Number(text) : NaN;
  }

  function utf8Bytes(text) {
    return new TextEncoder().encode(text).length;
  }

  // Reads one value; gives { value } or { problem }.
  function readValue(setting, raw) {
    var text = raw.trim();
    switch (setting.kind) {
      case 'switch':
        if (ON.indexOf(text.toLowerCase()) >= 0) return { value: true };
        if (OFF.indexOf(text.toLowerCase()) >= 0) return { value: false };
        return { problem: '"' + raw + '" is neither on (1) nor off (0)' };
      case 'choice':
        if (text === '') return { problem: 'is empty' };
        if (setting.choices.indexOf(text.toLowerCase()) >= 0) return { value: text.toLowerCase() };
        return { problem: '"' + raw + '" is not one of ' + setting.choices.join(', ') };
      case 'bus': {
        if (text === '') return { problem: 'is empty' };
        if (BUSES.indexOf(text.toLowerCase()) >= 0) return { value: text.toLowerCase() };
        var rate = seconds(text);
        if (rate > 0 && rate <= 4000) return { value: text };
        return { problem: '"' + raw + '" is not one of ' + BUSES.join(', ') + ' nor a throughput of up to 4000 MB/s' };
      }
      case 'seconds': {
        var limit = seconds(text);
        if (text === '') return { problem: 'is empty' };
        if (limit > 0 && limit < MAX_SECONDS) return { value: text };
        return { problem: '"' + raw + '" is not a number of seconds above 0' };
      }
      case 'moments': {
        if (text === '') return { problem: 'is empty' };
        var moments = text.split(',');
        if (moments.length > MAX_SHOT_MOMENTS) {
          return { problem: 'has ' + moments.length + ' moments; the page keeps at most ' + MAX_SHOT_MOMENTS };
        }
        for (var i = 0; i < moments.length; ++i) {
          var moment = seconds(moments[i].trim());
          if (!(moment >= 0 && moment < MAX_SECONDS)) return { problem: '"' + moments[i] + '" is not a moment in seconds' };
        }
        return { value: moments.map(function (m) { return m.trim(); }) };
      }
      case 'script':
        if (utf8Bytes(raw) > MAX_SCRIPT_BYTES) {
          return { problem: 'is larger than the 4 MB (' + MAX_SCRIPT_BYTES + ' bytes) a script may have' };
        }
        return { value: raw };
    }
    return { problem: 'cannot be read' };
  }

  // Reads the settings of an address's query and fragment (the fragment's win).
  // Gives { values: Map key -> value, problems: [line], unknown: [key] }.
  function read(search, hash) {
    var values = new Map();
    var problems = [];
    var unknown = new Set();  // each named once, in near-linear time for the longest addresses
    [search, (hash || '').replace(/^#/, '')].forEach(function (part) {
      new URLSearchParams(part).forEach(function (raw, key) {
        var setting = SETTINGS.get(key);
        if (!setting) {
          unknown.add(key);
          return;
        }
        var read = readValue(setting, raw);
        if ('problem' in read) {
          values.delete(key);
          problems.push(setting.name + ' ' + read.problem + ': ' + fallback(key) + '.');
        } else {
          values.set(key, read.value);
        }
      });
    });
    if (values.get('real-time') && (values.get('virtual-time') || values.get('fast'))) {
      problems.push('Time: real and virtual time exclude each other: the page runs in real time.');
      values.delete('virtual-time');
      values.delete('fast');
    }
    values.delete('real-time');  // the page's default
    return { values: values, problems: problems, unknown: Array.from(unknown) };
  }

  function fallback(key) {
    var defaults = { adapter: 'et4000', speed: 'isa', cpu: '486', 'vram-kb': '2048', picture: 'present' };
    if (defaults[key]) return 'the page uses ' + defaults[key];
    if (key === 'script') return 'the page runs without it';
    if (key === 'timeout') return 'the run has no time limit';
    if (key === 'screenshot-at') return 'the page keeps no screens';
    return 'the page leaves it off';
  }

  // The program's arguments for these settings. The script goes to a file of the page's own
  // memory (scriptText); the arguments only say that there is one.
  function programArguments(values) {
    var args = [];
    var flags = { playground: '--playground', 'no-vbe': '--no-vbe', 'no-mouse': '--no-mouse' };
    var options = { adapter: '--adapter', speed: '--speed', cpu: '--cpu', 'vram-kb': '--vram-kb',
                    timeout: '--timeout', picture: '--picture' };
    values.forEach(function (value, key) {
      if (flags[key] && value) args.push(flags[key]);
      if (options[key]) args.push(options[key] + '=' + value);
      if (key === 'screenshot-at') value.forEach(function (moment) { args.push('--screenshot-at=' + moment); });
    });
    args.push(values.get('virtual-time') || values.get('fast') ? '--virtual-time' : '--real-time');
    if (values.get('fast')) args.push('--fast');
    if (values.has('script')) args.push('--script-of-page');
    return args;
  }

  // The address of a run with these settings: the script in the fragment (never sent to a
  // server, and without the query's length limits), everything else in the query; switches
  // that are off are left out, the rest come in the order of SETTINGS.
  function address(values, base) {
    var query = [];
    var fragment = '';
    SETTINGS.forEach(function (setting, key) {
      if (!values.has(key)) return;
      var value = values.get(key);
      if (setting.kind === 'switch') {
        if (value) query.push(encodeURIComponent(key));
      } else if (key === 'script') {
        fragment = '#script=' + encodeURIComponent(value);
      } else {
        query.push(encodeURIComponent(key) + '=' + encodeURIComponent(Array.isArray(value) ? value.join(',') : value));
      }
    });
    return base + (query.length ? '?' + query.join('&') : '') + fragment;
  }

  global.LoupeSettings = {
    SETTINGS: SETTINGS, MAX_SCRIPT_BYTES: MAX_SCRIPT_BYTES, MAX_SHOT_MOMENTS: MAX_SHOT_MOMENTS,
    read: read, programArguments: programArguments, address: address,
  };
})(window);
