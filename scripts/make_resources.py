#!/usr/bin/env python3
"""Builds the shipped databases under resources/.

Every resources/sql/<Name>.sql becomes resources/<Name>.sqlite (made afresh), so the catalogue and the
favourites table are reviewed and changed as SQL text. The region database's SQL (ChinaCountry.sql) is
written by scripts/make_region_sql.py, which needs the network; this script only reads it.

Run from anywhere: python3 scripts/make_resources.py
"""
import pathlib
import sqlite3

ROOT = pathlib.Path(__file__).resolve().parent.parent
RESOURCES = ROOT / "resources"


def build_databases():
    for sql in sorted((RESOURCES / "sql").glob("*.sql")):
        target = RESOURCES / (sql.stem + ".sqlite")
        target.unlink(missing_ok=True)
        with sqlite3.connect(target) as db:
            db.executescript(sql.read_text(encoding="utf-8"))
        db.close()
        print(f"wrote {target.relative_to(ROOT)}")


if __name__ == "__main__":
    build_databases()
