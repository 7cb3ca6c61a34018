#!/usr/bin/env python3
"""Kill soak: runs `dartline --headless --autoplay N` again and again, kills each run with SIGKILL
at a random moment, and checks what the next start would find on disk.

    tools/kill_soak.py build/dartline [--runs 300] [--levels 25] [--chain 5] [--seed 1]

Runs are grouped in chains that share a data folder (a killed run's folder is where the next one
starts), so starting up after a kill is part of the soak. After every kill a copy of the folder's
database is checked:
  - the database opens and passes SQLite's integrity check;
  - every bucket record decodes (JSON, Base64, gzip, JSON key table);
  - the stored level counter holds every level the killed run printed as won: the game commits a
    won level before the bot prints its line, so a printed win must be on disk.
Prints one line per run and the totals; exits non-zero when any check failed.
"""
import argparse, base64, gzip, json, os, random, shutil, signal, sqlite3, subprocess, sys, tempfile, threading, time


def check_folder(folder):
    """(problem or None, stored level, number of bucket records)"""
    db = os.path.join(folder, "prefs.db")
    if not os.path.exists(db):
        return None, 0, 0
    copy = tempfile.mkdtemp(prefix="soak_check_")
    try:
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(db + suffix):
                shutil.copy(db + suffix, os.path.join(copy, "prefs.db" + suffix))
        try:
            con = sqlite3.connect(os.path.join(copy, "prefs.db"))
            verdict = con.execute("PRAGMA integrity_check").fetchone()[0]
            # A run killed before the store made its table leaves a database without one: the
            # next start creates it and reads an empty store.
            has_table = con.execute("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'").fetchone()[0]
            rows = con.execute("SELECT key, kind, value FROM prefs").fetchall() if has_table else []
            con.close()
        except sqlite3.Error as e:
            return "unreadable database: %s" % e, 0, 0
        if verdict != "ok":
            return "unreadable database: %s" % verdict, 0, 0
        level, records = 0, 0
        for key, kind, value in rows:
            if key.endswith(".corrupt") or ".corrupt." in key or kind != "text" or not value:
                continue
            if not (key.startswith("BUCKET_") or key == "Audio"):
                continue
            records += 1
            try:
                record = json.loads(value)
                table = record
                if record.get("compressed") is True:
                    table = json.loads(gzip.decompress(base64.b64decode(record["data"], validate=True)).decode("utf-8"))
                elif "compressed" in record and record["compressed"] is not False:
                    raise ValueError("compressed is neither true nor false")
                if not isinstance(table, dict):
                    raise ValueError("the key table is not an object")
            except Exception as e:  # any failure to decode is what the soak counts
                return "undecodable bucket %s: %s" % (key, e), 0, records
            if key == "BUCKET_GAMEPLAYSUBMODULE":
                level = int(table.get("progress_manager_level", 0))
        return None, level, records
    finally:
        shutil.rmtree(copy, ignore_errors=True)


def run_once(dartline, folder, levels, kill_after):
    """Starts a run, kills it after kill_after seconds (or lets it end); returns (won lines, killed, seconds)."""
    process = subprocess.Popen([dartline, "--headless", "--autoplay", str(levels), "--data-dir", folder],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    lines = []
    reader = threading.Thread(target=lambda: lines.extend(process.stdout), daemon=True)
    reader.start()
    start = time.monotonic()
    try:
        process.wait(timeout=kill_after)
        killed = False
    except subprocess.TimeoutExpired:
        process.send_signal(signal.SIGKILL)
        process.wait()
        killed = True
    reader.join()
    # A line is only counted once whole: the kill can cut the last one off.
    won = sum(1 for line in lines if line.endswith("\n") and " won " in line)
    return won, killed, time.monotonic() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("dartline")
    parser.add_argument("--runs", type=int, default=300)
    parser.add_argument("--levels", type=int, default=25)
    parser.add_argument("--chain", type=int, default=5, help="runs that share one data folder")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    # How long an unkilled run takes, so kills spread over the whole of one.
    probe = tempfile.mkdtemp(prefix="soak_probe_")
    _, _, full = run_once(args.dartline, probe, args.levels, 600)
    shutil.rmtree(probe, ignore_errors=True)
    print("an unkilled run of %d levels takes %.2f s; kills fall in [0, %.2f s]" % (args.levels, full, full))

    totals = dict(runs=0, killed=0, printed=0, stored=0, lost=0, unreadable=0, undecodable=0, committed_unprinted=0)
    folder = None
    for run in range(args.runs):
        if run % args.chain == 0:
            if folder:
                shutil.rmtree(folder, ignore_errors=True)
            folder = tempfile.mkdtemp(prefix="soak_data_")
            before = 0
        kill_after = rng.uniform(0.0, full)
        won, killed, seconds = run_once(args.dartline, folder, args.levels, kill_after)
        problem, stored, records = check_folder(folder)
        gained = stored - before
        lost = max(0, won - gained)
        totals["runs"] += 1
        totals["killed"] += killed
        totals["printed"] += won
        totals["stored"] += max(0, gained)
        totals["lost"] += lost
        totals["committed_unprinted"] += max(0, gained - won)
        if problem and problem.startswith("unreadable"):
            totals["unreadable"] += 1
        elif problem:
            totals["undecodable"] += 1
        print("run %3d: %s at %.2f s, %2d wins printed, level %d -> %d stored, %d records%s" %
              (run + 1, "killed" if killed else "ended ", seconds, won, before, stored, records,
               ("  LOST %d" % lost if lost else "") + ("  " + problem if problem else "")))
        if not problem:
            before = stored
    if folder:
        shutil.rmtree(folder, ignore_errors=True)
    print("totals: %(runs)d runs (%(killed)d killed), %(printed)d wins printed, %(stored)d levels stored, "
          "%(lost)d lost, %(committed_unprinted)d committed but killed before their line, "
          "%(unreadable)d unreadable databases, %(undecodable)d undecodable buckets" % totals)
    return 0 if totals["lost"] == 0 and totals["unreadable"] == 0 and totals["undecodable"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
