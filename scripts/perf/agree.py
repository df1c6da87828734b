#!/usr/bin/env python3
"""agree.py --window RUN_DIR... --bench BENCH_JSON... : bench_frames against the window measure on
the cases scripts/agree.txt times. Per case and measure, each run's median over its inputs, then
the median of the runs (window runs from runwin.sh, bench runs written by
`bench_frames --benchmark_out=FILE`), and the bench's difference from the window.
"""
import argparse, json, os, statistics, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import analyze

# window category of scripts/agree.txt -> the bench_frames case timing the same input
CASES = {
    'city picker open': 'CityPickerOpeningFrames',
    'own cars on sale open': 'OwnCarListOpeningFrames/OnSale',
    'market filter slide-in': 'MarketFilterSlideInFrames',
}
# (what it is, the window's value of a step, the bench's counter)
MEASURES = (
    ('input -> whole screen', lambda r: r['latbig'] if r['latbig'] is not None else r['lat'], 'input_ms'),
    ('worst frame', lambda r: r['worstwork'], 'worst_frame_ms'),
)


def window_runs(runs):
    per = {}   # (case, measure) -> [median of each run]
    loads = []
    for run in runs:
        rows = analyze.analyze(run.rstrip('/'))
        loads.append(float(open(os.path.join(run, 'load_before')).read().split()[0]))
        for cat in CASES:
            for name, value, _ in MEASURES:
                vs = [value(r) for r in rows if r['cat'] == cat and value(r) is not None]
                if vs: per.setdefault((cat, name), []).append(statistics.median(vs))
    return per, loads


def bench_runs(files):
    per = {}
    loads = []
    for f in files:
        data = json.load(open(f))
        loads.append(data['context'].get('load_avg', [0])[0])
        for b in data['benchmarks']:
            base = b['name'].split('/iterations:')[0]
            for cat, case in CASES.items():
                if base != case: continue
                for name, _, counter in MEASURES:
                    if counter in b: per.setdefault((cat, name), []).append(b[counter])
    return per, loads


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--window', nargs='+', required=True)
    p.add_argument('--bench', nargs='+', required=True)
    a = p.parse_args()
    win, wl = window_runs(a.window)
    bench, bl = bench_runs(a.bench)
    print(f"window runs {len(a.window)} (load {min(wl):.1f}-{max(wl):.1f}), "
          f"bench runs {len(a.bench)} (load {min(bl):.1f}-{max(bl):.1f}); medians of the runs' medians, ms")
    print(f"{'case':24s} {'measure':22s} {'window':>7s} {'bench':>7s} {'bench vs window':>16s}  runs (window | bench)")
    for cat, case in CASES.items():
        for name, _, _ in MEASURES:
            w, b = win.get((cat, name), []), bench.get((cat, name), [])
            if not w or not b:
                print(f"{cat:24s} {name:22s} missing"); continue
            mw, mb = statistics.median(w), statistics.median(b)
            print(f"{cat:24s} {name:22s} {mw:7.1f} {mb:7.1f} {100 * (mb - mw) / mw:+15.0f}%  "
                  f"{' '.join(f'{x:.1f}' for x in w)} | {' '.join(f'{x:.1f}' for x in b)}")


if __name__ == '__main__':
    main()
