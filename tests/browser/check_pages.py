#!/usr/bin/env python3
"""Opens korvel's HTML pages in a real browser, headless Chromium, and checks them.

    python3 tests/browser/check_pages.py KORVEL_BINARY [--screenshots DIR]

In a temporary folder: the bundled demo, an imported record with its measured pressure
(examples/bancada/ensaio_pressao.csv through korvel importar, which writes the notes of its
source and its noise beside it) and the campaign of both, run by the real binary. Each page (two reports and campanha.html) is
opened through the DevTools protocol over a pipe (only the standard library): after its scripts
ran, it must hold one chart per chart place, each drawn (its canvas not blank) with every curve,
the thrust chart's peak equal to Fpico; the figures shown must equal those of the text reports
(the certification report, the summary report, campanha.csv); the buttons, the wheel and a
legend click must zoom, pan and switch curves; the console must log no error or warning, no
request may leave file:, the file must name no http: or https: address and stay under 2 MB, and
a screenshot must not be blank. --screenshots DIR keeps the screenshots there (made when missing).

Exits 77 (the test is skipped) when no Chromium is installed, 1 on a fault, 0 when all hold.
"""

import base64
import csv
import json
import os
import pathlib
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE / 'tests' / 'plots'))
from png_pixels import decode_png  # noqa: E402
SKIP = 77
TIMEOUT = 20.0  # seconds for any one step


class Fault(Exception):
    pass


# --- the browser, driven over --remote-debugging-pipe ---------------------------------------

class Browser:
    def __init__(self, executable, profile):
        to_browser = os.pipe()
        from_browser = os.pipe()
        args = [executable, '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-dev-shm-usage', '--hide-scrollbars', '--remote-debugging-pipe',
                '--user-data-dir=' + str(profile), 'about:blank']
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')  # Chromium's sandbox refuses to run as root

        def pipes_as_3_and_4():
            a, b = os.dup(to_browser[0]), os.dup(from_browser[1])
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, close_fds=False,
                                        preexec_fn=pipes_as_3_and_4)
        os.close(to_browser[0])
        os.close(from_browser[1])
        self.out = to_browser[1]
        self.inbox = queue.Queue()
        self.events = []
        self.next_id = 0
        threading.Thread(target=self._read, args=(from_browser[0],), daemon=True).start()

    def _read(self, fd):
        pending = b''
        while True:
            chunk = os.read(fd, 1 << 16)
            if not chunk:
                self.inbox.put(None)
                return
            pending += chunk
            while b'\0' in pending:
                message, pending = pending.split(b'\0', 1)
                self.inbox.put(json.loads(message))

    def _take(self, deadline):
        try:
            message = self.inbox.get(timeout=max(0.0, deadline - time.monotonic()))
        except queue.Empty:
            raise Fault('the browser did not answer in time')
        if message is None:
            raise Fault('the browser ended')
        return message

    def call(self, method, params=None, session=None):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        os.write(self.out, json.dumps(message).encode() + b'\0')
        deadline = time.monotonic() + TIMEOUT
        while True:
            m = self._take(deadline)
            if m.get('id') == self.next_id:
                if 'error' in m:
                    raise Fault(f'{method}: {m["error"]}')
                return m.get('result', {})
            self.events.append(m)

    def wait_event(self, method, session):
        deadline = time.monotonic() + TIMEOUT
        for k, m in enumerate(self.events):
            if m.get('method') == method and m.get('sessionId') == session:
                del self.events[k]
                return m
        while True:
            m = self._take(deadline)
            if m.get('method') == method and m.get('sessionId') == session:
                return m
            self.events.append(m)

    def close(self):
        try:
            self.call('Browser.close')
        except Fault:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Page:
    """One page in a tab of its own, its console and its requests recorded from the start."""

    def __init__(self, browser, path):
        self.b = browser
        target = browser.call('Target.createTarget', {'url': 'about:blank'})['targetId']
        self.target = target
        self.s = browser.call('Target.attachToTarget',
                              {'targetId': target, 'flatten': True})['sessionId']
        for domain in ('Runtime', 'Log', 'Page', 'Network'):
            browser.call(domain + '.enable', session=self.s)
        browser.call('Emulation.setDeviceMetricsOverride',
                     {'width': 1200, 'height': 900, 'deviceScaleFactor': 1, 'mobile': False},
                     session=self.s)
        browser.call('Page.navigate', {'url': path.as_uri()}, session=self.s)
        browser.wait_event('Page.loadEventFired', self.s)
        deadline = time.monotonic() + TIMEOUT
        while not self.js('!!(window.korvel && window.korvel.pronto)'):
            if time.monotonic() > deadline:
                raise Fault(f'{path.name}: the charts were never ready')
            time.sleep(0.05)

    def js(self, expression):
        r = self.b.call('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                              'awaitPromise': True}, session=self.s)
        if 'exceptionDetails' in r:
            raise Fault(f'script {expression[:60]}...: {r["exceptionDetails"]}')
        return r['result'].get('value')

    def screenshot(self, scale):
        """The whole page as a PNG, at scale (1: its own size)."""
        height = int(self.js('document.documentElement.scrollHeight'))
        self.b.call('Emulation.setDeviceMetricsOverride',
                    {'width': 1200, 'height': height, 'deviceScaleFactor': 1,
                     'mobile': False}, session=self.s)
        self.js('new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))')
        clip = {'x': 0, 'y': 0, 'width': 1200, 'height': height, 'scale': scale}
        data = self.b.call('Page.captureScreenshot', {'format': 'png', 'clip': clip},
                           session=self.s)['data']
        return base64.b64decode(data)

    def problems(self):
        """The console's errors and warnings, the exceptions, and requests that left file:."""
        found = []
        for m in self.b.events:
            if m.get('sessionId') != self.s:
                continue
            p = m.get('params', {})
            method = m.get('method')
            if method == 'Runtime.consoleAPICalled' and p.get('type') in ('error', 'warning',
                                                                          'assert'):
                found.append('console: ' + ' '.join(str(a.get('value', a.get('description')))
                                                    for a in p.get('args', [])))
            elif method == 'Runtime.exceptionThrown':
                found.append('exception: ' + json.dumps(p.get('exceptionDetails'))[:300])
            elif method == 'Log.entryAdded' and p['entry'].get('level') in ('error', 'warning'):
                found.append('log: ' + p['entry'].get('text', ''))
            elif method == 'Network.requestWillBeSent':
                url = p['request']['url']
                if not url.startswith(('file:', 'data:', 'about:')):
                    found.append('request: ' + url)
        return found

    def close(self):
        self.b.call('Target.closeTarget', {'targetId': self.target})


# --- a screenshot read back, to tell a blank one -----------------------------------------------

def expect_not_blank(png, name):
    try:
        width, height, rows = decode_png(png, f'{name}: the screenshot')
    except ValueError as e:
        raise Fault(str(e))
    colours = {}
    for row in rows:
        for rgba in row:
            px = rgba[:3]
            colours[px] = colours.get(px, 0) + 1
    total = sum(colours.values())
    background = max(colours.values())
    if len(colours) < 16 or (total - background) < 0.03 * total:
        raise Fault(f'{name}: the screenshot is blank ({len(colours)} colours, '
                    f'{total - background} of {total} pixels off the background)')


# --- the figures of the text reports -----------------------------------------------------------

def report_figures(text, labels):
    """label -> the text after the last '=' of the report line that starts with the label."""
    found = {}
    for line in text.splitlines():
        key = line.strip().split(' ')[0]
        if key in labels and key not in found:
            found[key] = line.rsplit('=', 1)[1].strip()
    return found


def same_number(shown, printed):
    try:
        return float(shown) == float(printed)
    except ValueError:
        return shown == printed


# --- the checks --------------------------------------------------------------------------------

def check_file(path):
    data = path.read_bytes()
    data.decode('utf-8')  # raises on a byte that is not UTF-8
    if re.search(rb'https?:', data, re.I):
        raise Fault(f'{path.name} names an http: or https: address')
    if len(data) >= 2_000_000:
        raise Fault(f'{path.name}: {len(data)} bytes, 2 MB or more')
    if b'<meta charset="utf-8">' not in data or b'lang="pt-BR"' not in data:
        raise Fault(f'{path.name}: no UTF-8 and Portuguese declaration')


# Per chart: its place, the points of each curve, and how many pixels of the canvas have each
# curve's colour (a curve that is not drawn leaves none).
CHARTS = '''(async () => {
  await new Promise(r => setTimeout(r, 0));
  const places = document.querySelectorAll('.grafico');
  const charts = window.korvel.graficos;
  return {
    places: places.length,
    roots: document.querySelectorAll('.grafico .uplot').length,
    charts: charts.map(u => {
      // A copy read once: the page's own canvas is not read back.
      const c = u.root.querySelector('canvas');
      const copy = document.createElement('canvas');
      copy.width = c.width;
      copy.height = c.height;
      const ctx = copy.getContext('2d', {willReadFrequently: true});
      ctx.drawImage(c, 0, 0);
      const d = ctx.getImageData(0, 0, c.width, c.height).data;
      const series = u.mode === 2 ? u.data.slice(1).map(s => s[1]) : u.data.slice(1);
      const inked = u.series.slice(1).map(s => {
        const k = parseInt(s._stroke.slice(1), 16), rgb = [k >> 16, (k >> 8) & 255, k & 255];
        let n = 0;
        for (let i = 0; i < d.length; i += 4)
          if (d[i + 3] > 0 && Math.abs(d[i] - rgb[0]) < 24 && Math.abs(d[i + 1] - rgb[1]) < 24 &&
              Math.abs(d[i + 2] - rgb[2]) < 24) n++;
        return n;
      });
      return {
        id: u.root.parentNode.parentNode.id,
        inked: inked,
        lengths: series.map(s => s.filter(v => v !== null).length),
        peak: Math.max(...series[0].filter(v => v !== null)),
      };
    }),
  };
})()'''


def check_charts(page, name, peak=None):
    c = page.js(CHARTS)
    if not (c['places'] == c['roots'] == len(c['charts']) and c['places'] >= 2):
        raise Fault(f'{name}: {c["places"]} chart places, {c["roots"]} charts drawn')
    for chart in c['charts']:
        if min(chart['inked']) < 100:
            raise Fault(f'{name}: a curve of chart {chart["id"]} is not drawn '
                        f'(pixels of each colour: {chart["inked"]})')
        if min(chart['lengths']) < 2:
            raise Fault(f'{name}: chart {chart["id"]} has a curve without points')
    if peak is not None and not same_number(repr(c['charts'][0]['peak']), peak):
        # the peak is kept by the reduction; shown with the report's digits it is Fpico
        shown = '%.6e' % c['charts'][0]['peak']
        if not same_number(shown, peak):
            raise Fault(f'{name}: the thrust chart peaks at {c["charts"][0]["peak"]}, '
                        f'Fpico is {peak}')
    return c


# Each step waits for uPlot, which applies a change of scale a moment after it is asked for.
INTERACTION = '''(async () => {
  const u = window.korvel.graficos[0];
  const settle = () => new Promise(r => setTimeout(r, 0));
  const range = () => [u.scales.x.min, u.scales.x.max];
  const root = u.root.parentNode.parentNode;
  const click = async a => { root.querySelector('[data-acao="' + a + '"]').click(); await settle(); };
  const out = {all: range()};
  await click('ampliar'); out.zoomed = range();
  await click('direita'); out.panned = range();
  const r = u.over.getBoundingClientRect();
  u.over.dispatchEvent(new WheelEvent('wheel', {deltaY: -100, clientX: r.left + r.width / 2,
                                                 clientY: r.top + r.height / 2, bubbles: true,
                                                 cancelable: true}));
  await settle();
  out.wheeled = range();
  await click('tudo'); out.reset = range();
  const rows = u.root.querySelectorAll('.u-legend .u-series');
  const first = rows[rows.length - (u.series.length - 1)].querySelector('th');
  first.click(); await settle();
  out.shown = u.series[1].show;
  first.click(); await settle();
  out.shown_again = u.series[1].show;
  return out;
})()'''


def check_interaction(page, name):
    r = page.js(INTERACTION)
    width = lambda x: x[1] - x[0]
    faults = []
    if not abs(width(r['zoomed']) - width(r['all']) / 2) <= 1e-9 * width(r['all']):
        faults.append(f'Ampliar: {r["all"]} -> {r["zoomed"]}')
    if not (r['panned'][0] > r['zoomed'][0] and
            abs(width(r['panned']) - width(r['zoomed'])) <= 1e-9 * width(r['all'])):
        faults.append(f'pan: {r["zoomed"]} -> {r["panned"]}')
    if not width(r['wheeled']) < width(r['panned']):
        faults.append(f'wheel: {r["panned"]} -> {r["wheeled"]}')
    if r['reset'] != r['all']:
        faults.append(f'Ver tudo: {r["reset"]} against {r["all"]}')
    if r['shown'] is not False or r['shown_again'] is not True:
        faults.append('a click on the legend does not switch the curve')
    if faults:
        raise Fault(f'{name}: ' + '; '.join(faults))


def shown_figures(page):
    return page.js('''Object.fromEntries([...document.querySelectorAll('[data-figura]')]
        .filter(e => e.tagName === 'TR' || e.tagName === 'P')
        .map(e => [e.dataset.figura,
                   (e.querySelector('td.valor') || e).textContent.trim()]))''')


def check_report(page, folder, caso, name):
    results = folder / 'resultados'
    cert = (results / f'{caso}_certificacao.txt').read_bytes().decode('cp1252')
    printed = report_figures(cert, {'Fpico', 'tq5', 'Itc', 'Fmed5', 'Is', 'tret', 't5i', 't5f',
                                    't10i', 't10f', 'ta10', 'It5', 'tpico', 'classe'})
    designations = re.findall(r'designa\u00e7\u00e3o(?: com o impulso total)? = (\S+)', cert)
    summary = (results / f'{caso}_saida_A.txt').read_bytes().decode('cp1252')
    printed.update(report_figures(summary, {'It', 'Fmed', 'tq'}))
    shown = shown_figures(page)
    faults = []
    for key, value in printed.items():
        if key == 'tret' and 'nenhuma' in cert:
            continue
        if not same_number(shown.get(key, '?'), value):
            faults.append(f'{key}: shown {shown.get(key)!r}, printed {value!r}')
    if 'nenhuma' in cert.split('carga de eje\u00e7\u00e3o depois da queima:')[-1][:20] and \
            shown.get('tret') != 'nenhuma':
        faults.append(f'tret: shown {shown.get("tret")!r}, the report has no charge')
    if [shown.get('designacao'), shown.get('designacao_total')] != designations:
        faults.append(f'designations: shown {shown.get("designacao")!r} '
                      f'{shown.get("designacao_total")!r}, printed {designations}')
    if faults:
        raise Fault(f'{name}: ' + '; '.join(faults))
    return printed


def check_campaign_figures(page, csv_path):
    rows = list(csv.reader(open(csv_path, encoding='utf-8', newline='')))
    header, rows = rows[0], rows[1:]
    names = [h.split(' [')[0] for h in header]
    shown = page.js('''[...document.querySelectorAll('table.resultados tr[data-ensaio]')].map(
        r => Object.fromEntries([...r.querySelectorAll('td[data-figura]')].map(
            d => [d.dataset.figura, d.textContent.trim()])))''')
    if len(shown) != len(rows):
        raise Fault(f'campanha.html: {len(shown)} firings shown, campanha.csv has {len(rows)}')
    faults = []
    for j, row in enumerate(rows):
        for name, value in zip(names[4:], row[4:]):
            want = '' if value == '' else '%.6e' % float(value)
            got = shown[j].get(name)
            if (want == '') != (got == '') or (want and float(got) != float(want)):
                faults.append(f'firing {j + 1} {name}: shown {got!r}, campanha.csv {value!r}')
    if faults:
        raise Fault('campanha.html: ' + '; '.join(faults))


def check_layout(page, name, report):
    """At 1280 px no table needs a horizontal scroll; the axes' numbers have no thousands
    separator of any language; no two labels of a chart's marks overlap; a report shows its
    thrust chart before its tables of figures."""
    faults = []
    page.b.call('Emulation.setDeviceMetricsOverride',
                {'width': 1280, 'height': 900, 'deviceScaleFactor': 1, 'mobile': False},
                session=page.s)
    page.js('new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))')
    wide = page.js('''[document.documentElement.scrollWidth,
        ...[...document.querySelectorAll('.tabela-larga')].map(e => e.scrollWidth - e.clientWidth)]''')
    if wide[0] > 1280 or any(w > 0 for w in wide[1:]):
        # The innermost elements that reach past the window, so the fault names what to mend.
        out = page.js('''[...document.querySelectorAll('body *')]
            .filter(e => e.getBoundingClientRect().right > 1280 &&
                         ![...e.children].some(c => c.getBoundingClientRect().right > 1280))
            .slice(0, 3).map(e => e.tagName + '.' + e.className + ': ' +
                                  (e.textContent || '').trim().slice(0, 60))''')
        faults.append(f'at 1280 px the page is {wide[0]} px wide, its tables overflow by '
                      f'{wide[1:]}; past the edge: {out}')
    ticks = page.js('window.korvel.graficos.map(u => u.axes.map(a => a._values || []))')
    for chart in ticks:
        for axis in chart:
            bad = [v for v in axis if not re.fullmatch(r'-?\d+(\.\d+)?', v or '0')]
            if bad:
                faults.append(f'axis numbers {bad[:3]}')
    for boxes in page.js('window.korvel.graficos.map(u => u.korvel_rotulos || [])'):
        for i, a in enumerate(boxes):
            for b in boxes[:i]:
                if a['x'] < b['x'] + b['w'] and b['x'] < a['x'] + a['w'] and \
                        a['y'] < b['y'] + b['h'] and b['y'] < a['y'] + a['h']:
                    faults.append(f'two labels overlap: {a} and {b}')
    if report and not page.js('''(() => {
            const g = document.querySelector('.grafico'), f = document.querySelector('tr[data-figura]');
            return !!g && !!f && !!(g.compareDocumentPosition(f) & Node.DOCUMENT_POSITION_FOLLOWING);
        })()'''):
        faults.append('the tables of figures come before the thrust chart')
    page.b.call('Emulation.setDeviceMetricsOverride',
                {'width': 1200, 'height': 900, 'deviceScaleFactor': 1, 'mobile': False},
                session=page.s)
    if faults:
        raise Fault(f'{name}: ' + '; '.join(faults))


# --- the cases ---------------------------------------------------------------------------------

def make_cases(korvel, work):
    demo = work / 'demo'
    shutil.copytree(SOURCE / 'examples' / 'demo', demo,
                    ignore=shutil.ignore_patterns('*.png', '*.txt.parcial'))
    for sub in ('resultados', 'gnu'):
        shutil.rmtree(demo / sub)
        (demo / sub).mkdir()
    case = demo / 'entrada' / 'demo_caso.txt'
    lines = case.read_bytes().split(b'\n')
    lines[8] = b'0' + lines[8][1:]  # graficos 0: no gnuplot needed
    case.write_bytes(b'\n'.join(lines))

    imported = work / 'importado'
    stand = SOURCE / 'examples' / 'bancada' / 'ensaio_pressao.csv'
    run = subprocess.run([korvel, 'importar', str(stand), '--pasta', str(imported),
                          '--pressao-relativa', '--massa', '250', '--garganta', '0.010',
                          '--sem-graficos'], capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise Fault(f'the import failed: {run.stdout}{run.stderr}')
    import hashlib
    data = stand.read_bytes()
    origin = {'name': stand.name, 'size': len(data), 'sha256': hashlib.sha256(data).hexdigest()}
    notes = (imported / 'entrada' / 'korvel_incerteza.txt').read_bytes().decode('cp1252')
    values = [float(line.split()[0]) for line in notes.splitlines()[:3]]
    origin['ruido'], origin['tara'] = values[0], values[2]
    run = subprocess.run([korvel, 'demo', 'importado'], cwd=work, capture_output=True, text=True,
                         timeout=120)
    if run.returncode != 0:
        raise Fault(f'the campaign failed: {run.stdout}{run.stderr}')
    return demo, imported, origin


def main():
    args = sys.argv[1:]
    screenshots = None
    if '--screenshots' in args:
        k = args.index('--screenshots')
        screenshots = pathlib.Path(args[k + 1]).resolve()
        screenshots.mkdir(parents=True, exist_ok=True)
        del args[k:k + 2]
    korvel = str(pathlib.Path(args[0]).resolve())
    chromium = os.environ.get('KORVEL_CHROMIUM') or shutil.which('chromium') or \
        shutil.which('chromium-browser')
    if not chromium:
        print('chromium not found: the browser test is skipped')
        return SKIP
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        demo, imported, origin = make_cases(korvel, work)
        pages = [(demo / 'resultados' / 'demo_relatorio.html', 'demo'),
                 (imported / 'resultados' / 'ensaio_pressao_relatorio.html', 'ensaio_pressao'),
                 (work / 'campanha.html', None)]
        browser = Browser(chromium, work / 'perfil')
        faults = []
        try:
            for path, caso in pages:
                try:
                    check_file(path)
                    page = Page(browser, path)
                    if caso:
                        printed = check_report(page, path.parents[1], caso, path.name)
                        check_charts(page, path.name, printed['Fpico'])
                    else:
                        check_campaign_figures(page, work / 'campanha.csv')
                        check_charts(page, path.name)
                    if caso == 'ensaio_pressao':
                        fields = page.js('''Object.fromEntries([...document.querySelectorAll(
                            '[data-campo]')].map(e => [e.dataset.campo,
                            e.querySelector('td').textContent.trim()]))''')
                        if origin['sha256'] != fields.get('sha256') or \
                                not fields.get('origem', '').startswith(origin['name']):
                            faults.append(f'{path.name}: source shown as {fields}')
                        noise = shown_figures(page)
                        for key in ('ruido', 'tara'):  # to the page's seven digits
                            try:
                                near = abs(float(noise.get(key)) - origin[key]) <= \
                                    5e-7 * abs(origin[key])
                            except (TypeError, ValueError):
                                near = False
                            if not near:
                                faults.append(f'{path.name}: {key} shown as {noise.get(key)!r}, '
                                              f'the import wrote {origin[key]!r}')
                    check_layout(page, path.name, bool(caso))
                    check_interaction(page, path.name)
                    check_charts(page, path.name + ' (after zooming and switching curves)')
                    expect_not_blank(page.screenshot(0.25), path.name)
                    if screenshots:
                        (screenshots / path.with_suffix('.png').name).write_bytes(
                            page.screenshot(1))
                    faults += [f'{path.name}: {p}' for p in page.problems()]
                    page.close()
                except Fault as e:
                    faults.append(str(e))
        finally:
            browser.close()
    for f in faults:
        print('FAULT', f)
    print(f'{len(pages)} pages checked in {time.monotonic() - started:.1f} s')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
