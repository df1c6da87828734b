#!/usr/bin/env python3
"""sched.py [--over MS] [--list] RUN_DIR... : what became of the main thread in each glide interval
longer than MS (33 by default) of runs made with PERF_SCHED=1 (runwin.sh records the scheduler's
switches and wake-ups on the run's cores into RUN_DIR/sched.data).

Per interval, the main thread's time in it:
  run     on a core (its own work, as the frame's `work` would be without the rest)
  wait    runnable but not on a core: woken or preempted while other threads held both cores
  sleep   in poll() or another wait, nothing to do until the frame clock's next tick (or a reply)
and who held the cores meanwhile (the simulator's own threads marked "own": made from its main
thread while the recorder ran; other programs of the same name are not), and what woke it. An interval is put down to
  waiting for a core   when the waits make up at least half of what it exceeds 16.7 ms by,
  main thread working  else when the thread ran 8 ms or more in it,
  tick late            else: the thread slept, the tick came late (the frame clock catching up
                       after a late frame, or a reply the main thread waited for).
--list prints every interval; without it only the summary per glide: its intervals, those over MS
by cause, and the main thread's time on a core and waiting for one per interval (median / 99th
percentile / worst), which tell its own work from the machine's share.
"""
import argparse, bisect, collections, os, re, subprocess, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import analyze  # noqa: E402

FRAME_MS = 1000 / 60
FIELDS = re.compile(r'(\w+)=(\S+)')
EVENT = re.compile(r'\s*(\d+)\s+\[(\d+)\]\s+([\d.]+):\s+sched:(\w+):\s*(.*)')


def events(path):
    """(time, cpu, 'switch', (prev_tid, prev_state, next_tid, next_name)), (time, cpu, 'wake',
    (tid, waker_tid)), (time, cpu, 'new', (tid, maker_tid)) and (time, cpu, 'exit', (tid, tid)),
    with the command name of every thread seen."""
    out = subprocess.run(['perf', 'script', '-i', path, '-F', 'tid,cpu,time,event,trace'],
                         capture_output=True, text=True).stdout
    found, names = [], {}
    for line in out.splitlines():
        m = EVENT.match(line)
        if not m: continue
        tid, cpu, t, kind, rest = int(m.group(1)), int(m.group(2)), float(m.group(3)), m.group(4), m.group(5)
        if kind == 'sched_switch':
            before, after = rest.split(' ==> ')
            a, b = dict(FIELDS.findall(before)), dict(FIELDS.findall(after))
            prev, nxt = int(a['prev_pid']), int(b['next_pid'])
            names[prev], names[nxt] = a.get('prev_comm', '?'), b.get('next_comm', '?')
            found.append((t, cpu, 'switch', (prev, a.get('prev_state', '?'), nxt, b.get('next_comm', '?'))))
        else:
            f = dict(FIELDS.findall(rest))
            names.setdefault(int(f['pid']), f.get('comm', '?'))
            which = {'sched_wakeup_new': 'new', 'sched_process_exit': 'exit'}.get(kind, 'wake')
            found.append((t, cpu, which, (int(f['pid']), tid)))
    found.sort(key=lambda e: e[0])
    return found, names


class Timeline:
    def __init__(self, found, main):
        self.main = main
        self.states = []  # (start, end, 'run' | 'wait' | 'sleep') of the main thread
        # cpu -> (start, end, tid, name), the name marked "own" for the simulator's threads: the
        # main thread and those made from it while recording, until they end (numbers are reused).
        self.holders = collections.defaultdict(list)
        self.wakes = []  # (time, waker tid) of the main thread
        own = {main}
        state, since, last = None, None, {}
        for t, cpu, kind, f in found:
            if kind == 'new':
                if f[1] in own: own.add(f[0])
            elif kind == 'exit':
                if f[0] != main: own.discard(f[0])
            elif kind == 'switch':
                prev, prev_state, nxt, name = f
                if cpu in last: self.holders[cpu].append((last[cpu][0], t) + last[cpu][1:])
                last[cpu] = (t, nxt, ('own ' + name if nxt in own else name) if nxt else 'idle')
                if prev == main:
                    if state: self.states.append((since, t, state))
                    state, since = ('wait' if prev_state.startswith('R') else 'sleep'), t
                if nxt == main:
                    if state: self.states.append((since, t, state))
                    state, since = 'run', t
            elif kind == 'wake' and f[0] == main:
                self.wakes.append((t, f[1]))
                if state == 'sleep':
                    self.states.append((since, t, state))
                    state, since = 'wait', t
        self.wake_times = [w[0] for w in self.wakes]

    def main_in(self, a, b):
        spent = collections.Counter()
        for s, e, state in self.states:
            if e > a and s < b: spent[state] += (min(e, b) - max(s, a)) * 1000
        return spent

    def others_in(self, a, b):
        held = collections.Counter()
        for spans in self.holders.values():
            for s, e, tid, name in spans:
                if e > a and s < b and tid != self.main: held[name] += (min(e, b) - max(s, a)) * 1000
        return held

    def wakers_in(self, a, b, names):
        i, j = bisect.bisect_left(self.wake_times, a), bisect.bisect_right(self.wake_times, b)
        return [(t, names.get(w, str(w))) for t, w in self.wakes[i:j]]


def cause(gap, spent):
    if spent['wait'] >= (gap - FRAME_MS) / 2: return 'waiting for a core'
    if spent['run'] >= 8: return 'main thread working'
    return 'tick late'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--over', type=float, default=33)
    parser.add_argument('--list', action='store_true')
    parser.add_argument('runs', nargs='+')
    args = parser.parse_args()
    causes = collections.defaultdict(collections.Counter)
    totals = collections.defaultdict(collections.Counter)
    counted = collections.Counter()
    shares = collections.defaultdict(lambda: {'run': [], 'wait': []})
    for run in (r.rstrip('/') for r in args.runs):
        data = os.path.join(run, 'sched.data')
        if not os.path.exists(data):
            print(f'{run}: no sched.data (run it with PERF_SCHED=1)', file=sys.stderr)
            continue
        main_tid = int(open(os.path.join(run, 'shim.log')).readline().split()[2])
        found, names = events(data)
        timeline = Timeline(found, main_tid)
        for step in analyze.analyze(run):
            if not step['cat'].startswith('glide'): continue
            for gap, _, work, at, _ in step['gaps']:
                counted[step['cat']] += 1
                a = step['t'] + at
                b = a + gap / 1000
                spent = timeline.main_in(a, b)
                for state in ('run', 'wait'): shares[step['cat']][state].append(spent[state])
                if gap <= args.over: continue
                why = cause(gap, spent)
                causes[step['cat']][why] += 1
                totals[why].update(spent)
                if not args.list: continue
                print(f"{run} {step['cat']} +{at:.3f} s: {gap:.1f} ms, work {work:.1f}: {why}; main "
                      + ', '.join(f'{k} {v:.1f}' for k, v in sorted(spent.items())))
                print('    cores held by ' + ', '.join(
                    f'{k} {v:.1f}' for k, v in timeline.others_in(a, b).most_common(5)))
                print('    woken by ' + ', '.join(
                    f'{w} +{(t - a) * 1000:.1f}' for t, w in timeline.wakers_in(a - 0.002, b, names)))
    def spread(values):
        values = sorted(values)
        return f'{values[len(values) // 2]:4.1f} /{values[int(0.99 * (len(values) - 1))]:5.1f} /{values[-1]:5.1f}'

    print(f"{'glide':24s} {'intervals':>9s} {'on a core':>19s} {'waiting for one':>19s} "
          f"{'over ' + str(args.over):>8s}  causes")
    for cat in sorted(counted):
        over = sum(causes[cat].values())
        print(f"{cat:24s} {counted[cat]:9d} {spread(shares[cat]['run']):>19s} "
              f"{spread(shares[cat]['wait']):>19s} {over:8d}  " +
              ', '.join(f'{k} {n}' for k, n in causes[cat].most_common()))
    for why, spent in totals.items():
        print(f'main thread in intervals put down to {why}: ' +
              ', '.join(f'{k} {v:.0f} ms' for k, v in sorted(spent.items())))


if __name__ == '__main__':
    main()
