-- The class server of Kwolte: one history for a whole class, on PostgreSQL 13 or later.
--
-- Load it into the class database as its owner (an administrator of the school):
--     psql --dbname=kwolte --set=ON_ERROR_STOP=1 --file=kwolte-klas.sql
-- Loading it again is harmless, and it is how an older version is brought up to
-- date after Kwolte is updated: each step is taken once, in order, and nothing
-- stored is ever dropped. The game refuses a version it does not know.
--
-- Who may do what:
--   kwolte_computer  a computer in a class: adds exercises of its own class and
--                    reads none (a stolen laptop shows nobody's results);
--   kwolte_teacher   a teacher: reads and removes the exercises of the classes
--                    given to them, and of no other class.
-- Each computer and each teacher logs in with a role of its own that is a member
-- of one of these; docs/klas.md tells how to add them.

BEGIN;
SET LOCAL client_min_messages = warning;

-- Two administrators loading this at once take turns.
DO $turn$ BEGIN PERFORM pg_advisory_xact_lock(hashtext('kwolte-klas.sql')); END $turn$;

DO $roles$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'kwolte_computer') THEN
        CREATE ROLE kwolte_computer NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'kwolte_teacher') THEN
        CREATE ROLE kwolte_teacher NOLOGIN;
    END IF;
END
$roles$;

CREATE SCHEMA IF NOT EXISTS kwolte;
REVOKE ALL ON SCHEMA kwolte FROM PUBLIC;

CREATE TABLE IF NOT EXISTS kwolte.schema_version (version integer NOT NULL);
INSERT INTO kwolte.schema_version (version)
    SELECT 0 WHERE NOT EXISTS (SELECT FROM kwolte.schema_version);

-- Version 1: classes, who belongs to them, and the exercises.
DO $v1$
BEGIN
    IF (SELECT version FROM kwolte.schema_version) >= 1 THEN
        RETURN;
    END IF;

    CREATE TABLE kwolte.class (
        name text PRIMARY KEY CHECK (length(btrim(name)) BETWEEN 1 AND 64));

    -- The login role of a computer, and the one class it plays for.
    CREATE TABLE kwolte.computer (
        role text PRIMARY KEY,
        class text NOT NULL REFERENCES kwolte.class ON UPDATE CASCADE ON DELETE CASCADE);

    -- The login role of a teacher, once for each class given to them.
    CREATE TABLE kwolte.teacher_class (
        role text NOT NULL,
        class text NOT NULL REFERENCES kwolte.class ON UPDATE CASCADE ON DELETE CASCADE,
        PRIMARY KEY (role, class));

    -- One judged exercise. Its id is made by the game when the answer is
    -- judged, so sending it again after a lost answer stores nothing new.
    CREATE TABLE kwolte.exercise (
        id uuid PRIMARY KEY,
        class text NOT NULL REFERENCES kwolte.class ON UPDATE CASCADE ON DELETE CASCADE,
        computer text NOT NULL DEFAULT current_user,
        series_id text NOT NULL,
        exercise_no integer NOT NULL,
        child text NOT NULL,
        played_at timestamptz NOT NULL,
        kind text NOT NULL,
        cells integer NOT NULL,
        time_limit integer NOT NULL,
        symbol text NOT NULL,
        true_count integer NOT NULL,
        answer text,
        is_right boolean NOT NULL,
        points integer NOT NULL,
        took_ms integer NOT NULL,
        received_at timestamptz NOT NULL DEFAULT now());
    CREATE INDEX exercise_by_class_child ON kwolte.exercise (class, child, played_at);

    UPDATE kwolte.schema_version SET version = 1;
END
$v1$;

-- Rights: given again on every load, so that a load repairs what was changed by hand.
REVOKE ALL ON ALL TABLES IN SCHEMA kwolte FROM PUBLIC, kwolte_computer, kwolte_teacher;
GRANT USAGE ON SCHEMA kwolte TO kwolte_computer, kwolte_teacher;
GRANT SELECT ON kwolte.schema_version TO kwolte_computer, kwolte_teacher;

-- A computer names its class and the exercise; who sent it and when it came
-- are the server's to say.
GRANT INSERT (id, class, series_id, exercise_no, child, played_at, kind, cells, time_limit,
              symbol, true_count, answer, is_right, points, took_ms)
    ON kwolte.exercise TO kwolte_computer;
GRANT SELECT ON kwolte.computer TO kwolte_computer;

GRANT SELECT, DELETE ON kwolte.exercise TO kwolte_teacher;
GRANT SELECT ON kwolte.teacher_class TO kwolte_teacher;

ALTER TABLE kwolte.computer ENABLE ROW LEVEL SECURITY;
ALTER TABLE kwolte.teacher_class ENABLE ROW LEVEL SECURITY;
ALTER TABLE kwolte.exercise ENABLE ROW LEVEL SECURITY;

DROP POLICY IF EXISTS own_registration ON kwolte.computer;
CREATE POLICY own_registration ON kwolte.computer FOR SELECT TO kwolte_computer
    USING (role = current_user);

DROP POLICY IF EXISTS own_classes ON kwolte.teacher_class;
CREATE POLICY own_classes ON kwolte.teacher_class FOR SELECT TO kwolte_teacher
    USING (role = current_user);

-- A computer adds exercises of the class it is registered for, and only under its own name.
DROP POLICY IF EXISTS computer_adds ON kwolte.exercise;
CREATE POLICY computer_adds ON kwolte.exercise FOR INSERT TO kwolte_computer
    WITH CHECK (computer = current_user
                AND class = (SELECT c.class FROM kwolte.computer c WHERE c.role = current_user));

DROP POLICY IF EXISTS teacher_reads ON kwolte.exercise;
CREATE POLICY teacher_reads ON kwolte.exercise FOR SELECT TO kwolte_teacher
    USING (class IN (SELECT t.class FROM kwolte.teacher_class t WHERE t.role = current_user));

-- The right to be forgotten, for the teacher's own classes.
DROP POLICY IF EXISTS teacher_forgets ON kwolte.exercise;
CREATE POLICY teacher_forgets ON kwolte.exercise FOR DELETE TO kwolte_teacher
    USING (class IN (SELECT t.class FROM kwolte.teacher_class t WHERE t.role = current_user));

COMMIT;
